/*
 * Turns the body relative to its pose when free, but sets an absolute local yaw from rotationY
 * when limited.
 */
#include "player/RotatePlayerInfo.h"

#include <algorithm>

#include "math/Scalar.h"

namespace shadeon::game {

void RotatePlayerInfo::Rotate(float yRot) {
    if (minMaxRotation == shadeon::Vec2{0, 0}) {
        thisTrans->rotate({0, yRot, 0}, shadeon::Space::Self);
        return;
    }
    // Designers may write the limits in either order.
    const float lo = std::min(minMaxRotation.x, minMaxRotation.y), hi = std::max(minMaxRotation.x, minMaxRotation.y);
    // Overshoot is dropped: with limits of -60 and 60, 50 plus 30 stores 60, and a following -10
    // gives 50.
    rotationY = shadeon::clamp(rotationY + yRot, lo, hi);
    thisTrans->setLocalEuler({0, rotationY, 0});
}

}  // namespace shadeon::game
