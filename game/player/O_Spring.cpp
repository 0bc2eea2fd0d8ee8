/*
 * Moves an object after a target while input pushes it off course. The input handlers only add to
 * the pending impulses; FixPosition applies them, shrinks them and then smooths the pose toward
 * the target. Impulses and smoothing velocities carry over between steps, so the result depends on
 * earlier calls. Init must come before Enable, which applies the position that Init recorded.
 */
#include "player/O_Spring.h"

#include <cmath>
#include <limits>

#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Scalar.h"
#include "player/FPS_Events.h"

namespace shadeon::game {

using namespace shadeon;

void O_Spring::SimpleSpring::Init() {
    if (trans) startingPosition = trans->localPosition();
}

void O_Spring::SimpleSpring::Enable() {
    FPS_Events::OnInputMovementVector.add(this, &SimpleSpring::InputMovementVector);
    FPS_Events::OnInputRotationVector.add(this, &SimpleSpring::InputRotationVector);
    if (targetParentTrans) targetParentTrans->setLocalPosition(startingPosition);
    if (trans && targetTrans) {
        trans->setLocalPosition(targetTrans->localPosition());
        trans->setRotation(targetTrans->rotation());
    }
}

// Removes the same object and method pairs that Enable added, so the two calls belong together.
void O_Spring::SimpleSpring::Disable() {
    FPS_Events::OnInputMovementVector.remove(this, &SimpleSpring::InputMovementVector);
    FPS_Events::OnInputRotationVector.remove(this, &SimpleSpring::InputRotationVector);
}

// A divisor of 0 would make infinite impulses and then a pose of NaNs; such a spring takes none.
void O_Spring::SimpleSpring::InputMovementVector(Vec3 inputVector) {
    // Inputs add up until the next step. With the divisor -350, an input of 35 on one axis adds
    // -0.1 there.
    if (inputVectorMovementDivide != 0) movementForces += inputVector / inputVectorMovementDivide;
}

void O_Spring::SimpleSpring::InputRotationVector(Vec3 inputVector) {
    // With the divisor -25, an input of (50, 10, 0) adds (-0.4, -2, 0) degrees.
    if (inputVectorRotationDivide != 0) rotationForces += Vec3{inputVector.y, inputVector.x, 0} / inputVectorRotationDivide;
}

void O_Spring::SimpleSpring::FixPosition() {
    if (trans) FixPosition(trans->world().time().frameTime());
}

void O_Spring::SimpleSpring::FixPosition(float dt) {
    if (!trans || !targetTrans) return;
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    Transform& t = *trans;
    // The whole pending impulse is applied, without scaling by dt.
    t.setLocalPosition(t.localPosition() + movementForces);
    if (rotationForces != Vec3::zero()) t.setLocalEuler(t.localEuler() + rotationForces);
    // Shrinks after use, so every impulse acts at least once: with a largest decrease of 1, a
    // length of 2.5 is applied as 2.5, 1.5 and 0.5 in successive steps.
    movementForces = Vec3::moveTowards(movementForces, Vec3::zero(), moveTowardsMaxDeltaMovementForces);
    rotationForces = Vec3::moveTowards(rotationForces, Vec3::zero(), moveTowardsMaxDeltaRotationForces);

    // Read after the kick, so smoothing starts from the kicked pose. The angle version takes the
    // short way round: 350 to 10 degrees is a turn of 20.
    const Vec3 now = t.euler();
    const Vec3 goal = targetTrans->euler();
    const Vec3 smoothed{smoothDampAngle(now.x, goal.x, rotVelX, rotSmoothTime, kNoLimit, dt),
                        smoothDampAngle(now.y, goal.y, rotVelY, rotSmoothTime, kNoLimit, dt),
                        smoothDampAngle(now.z, goal.z, rotVelZ, rotSmoothTime, kNoLimit, dt)};
    // Angles that did not move are not written back, so a spring at rest leaves its object exactly
    // as it is (reading and writing Euler angles rounds).
    if (smoothed.x != now.x || smoothed.y != now.y || smoothed.z != now.z) t.setEuler(smoothed);
    t.setPosition(smoothDamp(t.position(), targetTrans->position(), posVec, smoothTime, kNoLimit, dt));
}

}  // namespace shadeon::game
