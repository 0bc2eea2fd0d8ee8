/*
 * Derives the position from the recorded start and the total distance travelled, not from the
 * previous pose, so rounding in the pose does not build up.
 */
#include "player/PlatformMover.h"
#include "core/Time.h"
#include "core/Transform.h"

#include <cmath>

namespace shadeon::game {

void PlatformMover::onCreate() {
    origin_ = transform().localPosition();
    travelled_ = 0;
}

void PlatformMover::onFixedStep() {
    const shadeon::Vec3 dir = axis.normalized();
    if (amplitude <= 0 || speed <= 0 || dir == shadeon::Vec3::zero()) return;
    // Grows only past the check above, so a mover stopped by a zero speed resumes where it was.
    travelled_ += double{speed} * time().frameTime();
    // A triangle wave over one round trip of 4 amplitudes: 0 -> +a -> 0 -> -a -> 0.
    const double a = amplitude;
    const double phase = std::fmod(travelled_, 4 * a);
    // With amplitude 5, phases 3, 8, 12 and 17 give offsets 3, 2, -2 and -3.
    const double offset = phase < a ? phase : (phase < 3 * a ? 2 * a - phase : phase - 4 * a);
    transform().setLocalPosition(origin_ + dir * static_cast<float>(offset));
}

}  // namespace shadeon::game
