#include "player/CharacterMotorCore.h"

#include <algorithm>
#include <cmath>

#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Scalar.h"
#include "player/CharacterMotorMovement.h"
#include "player/M_CharacterMotorSettings.h"

namespace shadeon::game {

using shadeon::Quat;
using shadeon::Transform;
using shadeon::Vec3;

namespace {

constexpr Vec3 kUp{0, 1, 0};
// A press counts for a jump this long, so one made just before touching down still jumps.
constexpr float kJumpBuffer = 0.2f;  // [Unit: s]

// Spherical interpolation between two vectors: the direction turns along the great circle at
// an even rate while the length blends linearly; a straight blend when either is zero.
Vec3 slerpVectors(Vec3 from, Vec3 to, float t) {
    t = shadeon::clamp01(t);
    const float fromLength = from.length(), toLength = to.length();
    if (fromLength < 1e-6f || toLength < 1e-6f) return Vec3::lerp(from, to, t);
    const Vec3 a = from / fromLength, b = to / toLength;
    const float cosAngle = shadeon::clamp(Vec3::dot(a, b), -1.0f, 1.0f);
    const float length = shadeon::lerp(fromLength, toLength, t);
    Vec3 across = b - a * cosAngle;
    if (across.lengthSquared() < 1e-12f) {
        if (cosAngle > 0) return a * length;
        across = Vec3::cross(a, std::fabs(a.x) < 0.9f ? Vec3::right() : Vec3::up());  // opposite: any turn
    }
    across = across.normalized();
    const float angle = std::acos(cosAngle) * t;
    return (a * std::cos(angle) + across * std::sin(angle)) * length;
}

}  // namespace

template <class Movement>
const shadeon::Time& CharacterMotorCore<Movement>::clock() const {
    return tr->world().time();
}

template <class Movement>
float CharacterMotorCore<Movement>::now() const {
    return static_cast<float>(clock().gameTime());
}

// ---- steps

template <class Movement>
void CharacterMotorCore<Movement>::onFrame() {
    if (isOn) {
        ladder.GetOffLadder(now());
        if (!useFixedUpdate) movementStep();
    }
    afterFrameStep();
}

template <class Movement>
void CharacterMotorCore<Movement>::onFixedStep() {
    if (isOn) {
        if (movingPlatform.enabled) trackPlatformVelocity();
        if (useFixedUpdate) movementStep();
    }
    afterFixedStep();
}

template <class Movement>
void CharacterMotorCore<Movement>::movementStep() {
    if (ladder.onLadder) LadderMovement();
    else if (waterControls.inWater) WaterMovement();
    else UpdateFunction();
}

template <class Movement>
void CharacterMotorCore<Movement>::trackPlatformVelocity() {
    CharacterMotorMovingPlatform& p = movingPlatform;
    Transform* platform = p.activePlatform.get();
    if (!platform) {
        p.platformVelocity = Vec3::zero();
        return;
    }
    const shadeon::Mat4 matrix = platform->localToWorld();
    const float dt = clock().frameTime();
    if (!p.newPlatform && dt > 0)
        p.platformVelocity =
            (matrix.multiplyPoint3x4(p.activeLocalPoint) - p.lastMatrix.multiplyPoint3x4(p.activeLocalPoint)) / dt;
    p.lastMatrix = matrix;
    p.newPlatform = false;
}

// ---- the movement step

template <class Movement>
void CharacterMotorCore<Movement>::UpdateFunction() {
    const float dt = clock().frameTime();
    // No time passes (game time stopped): nothing moves and the measured velocity stays.
    if (!(dt > 0)) return;
    CharacterMotorMovingPlatform& p = movingPlatform;

    Vec3 velocity = ApplyInputVelocityChange(movement.velocity);
    velocity = ApplyGravityAndJumping(velocity);

    // Ride the ground: follow its motion since the last step, and its turn about the vertical.
    if (MoveWithPlatform()) {
        const Vec3 newGlobalPoint = p.activePlatform->transformPoint(p.activeLocalPoint);
        const Vec3 moveDistance = newGlobalPoint - p.activeGlobalPoint;
        if (moveDistance != Vec3::zero()) controller->move(moveDistance);
        if (Transform* platform = p.activePlatform.get()) {
            const Quat newGlobalRotation = platform->rotation() * p.activeLocalRotation;
            const Quat rotationDiff = newGlobalRotation * p.activeGlobalRotation.inverse();
            const float yRotation = rotationDiff.toEuler().y;
            if (yRotation != 0) tr->rotate(Vec3{0, yRotation, 0});
        }
    }

    const Vec3 lastPosition = tr->position();
    Vec3 currentMovementOffset = velocity * dt;
    // Pushed down by at least the step offset, so the character follows the ground down slopes
    // and steps instead of leaving it.
    const float pushDownOffset =
        std::max(controller->stepOffset(), Vec3{currentMovementOffset.x, 0, currentMovementOffset.z}.length());
    if (grounded) currentMovementOffset -= kUp * pushDownOffset;

    p.hitPlatform = nullptr;
    groundNormal = Vec3::zero();
    movement.collisionFlags = controller->move(currentMovementOffset);
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    if (p.enabled && p.hitPlatform && p.hitPlatform.get() != p.activePlatform.get()) {
        p.activePlatform = p.hitPlatform;
        p.lastMatrix = p.hitPlatform->localToWorld();
        p.newPlatform = true;
    }

    // Measured velocity. Sideways shoves from collisions never add speed, and the horizontal
    // part never exceeds what this step asked for.
    const Vec3 oldHVelocity{velocity.x, 0, velocity.z};
    movement.velocity = (tr->position() - lastPosition) / dt;
    const Vec3 newHVelocity{movement.velocity.x, 0, movement.velocity.z};
    if (oldHVelocity == Vec3::zero()) {
        movement.velocity = Vec3{0, movement.velocity.y, 0};
    } else {
        const float projectedNewVelocity =
            shadeon::clamp(Vec3::dot(newHVelocity, oldHVelocity) / oldHVelocity.lengthSquared(), 0.0f, 1.0f);
        movement.velocity = oldHVelocity * projectedNewVelocity + Vec3{0, movement.velocity.y, 0};
    }
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0) movement.velocity.y = velocity.y;  // pushed down faster: ignored
        else jumping.holdingJumpButton = false;  // the rise was blocked, as by a ceiling
    }

    if (grounded && !IsGroundedTest()) {
        grounded = false;  // left the ground
        if (transfersOnLeaving()) {
            movement.frameVelocity = p.platformVelocity;
            movement.velocity += p.platformVelocity;
        }
        sendMotorMessage("OnFall");
        // Undo the push-down, so walking off an edge does not snap the character down.
        tr->setPosition(tr->position() + kUp * pushDownOffset);
    } else if (!grounded && IsGroundedTest()) {
        grounded = true;  // landed
        jumping.jumping = false;
        SubtractNewPlatformVelocity();
        sendMotorMessage("OnLand");
    }

    // Record the ride for the next step: the centre of the capsule's bottom sphere.
    if (MoveWithPlatform()) {
        const shadeon::CharacterController& c = *controller;
        p.activeGlobalPoint = tr->position() + kUp * (c.center().y - c.height() * 0.5f + c.radius());
        p.activeLocalPoint = p.activePlatform->inverseTransformPoint(p.activeGlobalPoint);
        p.activeGlobalRotation = tr->rotation();
        p.activeLocalRotation = p.activePlatform->rotation().inverse() * p.activeGlobalRotation;
    }
}

template <class Movement>
Vec3 CharacterMotorCore<Movement>::ApplyInputVelocityChange(Vec3 velocity) {
    if (!canControl) inputMoveDirection = Vec3::zero();

    Vec3 desiredVelocity;
    if (grounded && TooSteep()) {
        // Slide downhill; input along the slope changes the speed, input across it steers.
        const Vec3 projectedMoveDir = Vec3{groundNormal.x, 0, groundNormal.z}.normalized();
        const Vec3 projectedMoveDelta = Vec3::project(inputMoveDirection, projectedMoveDir);
        desiredVelocity = projectedMoveDir + projectedMoveDelta * sliding.speedControl +
                          (inputMoveDirection - projectedMoveDelta) * sliding.sidewaysControl;
        desiredVelocity *= sliding.slidingSpeed;
    } else {
        desiredVelocity = GetDesiredHorizontalVelocity();
    }

    if (movingPlatform.enabled && movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        desiredVelocity += movement.frameVelocity;
        desiredVelocity.y = 0;
    }

    if (grounded) desiredVelocity = AdjustGroundVelocityToNormal(desiredVelocity, groundNormal);
    else velocity.y = 0;

    const float maxVelocityChange = GetMaxAcceleration(grounded) * clock().frameTime();
    Vec3 velocityChangeVector = desiredVelocity - velocity;
    if (velocityChangeVector.lengthSquared() > maxVelocityChange * maxVelocityChange)
        velocityChangeVector = velocityChangeVector.normalized() * maxVelocityChange;
    // On the ground the change applies even without control, and brakes like friction.
    if (grounded || canControl) velocity += velocityChangeVector;

    // Uphill the controller climbs by itself; downhill the push-down moves the character down.
    if (grounded) velocity.y = std::min(velocity.y, 0.0f);
    return velocity;
}

template <class Movement>
Vec3 CharacterMotorCore<Movement>::ApplyGravityAndJumping(Vec3 velocity) {
    const float dt = clock().frameTime();
    const float time = now();
    CharacterMotorJumping& j = jumping;

    if (!inputJump || !canControl) {
        j.holdingJumpButton = false;
        j.lastButtonDownTime = -100;
    }
    if (inputJump && j.lastButtonDownTime < 0 && canControl) j.lastButtonDownTime = time;

    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - movement.gravity * dt;
    } else {
        velocity.y = movement.velocity.y - movement.gravity * dt;
        // While the input is held within the extra window, gravity is cancelled along the jump.
        if (j.jumping && j.holdingJumpButton && time < j.lastStartTime + extraHeightWindow())
            velocity += j.jumpDir * movement.gravity * dt;
        velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
    }

    if (grounded) {
        if (j.enabled && canControl && time - j.lastButtonDownTime < kJumpBuffer) {
            grounded = false;
            j.jumping = true;
            j.lastStartTime = time;
            j.lastButtonDownTime = -100;
            j.holdingJumpButton = true;
            j.jumpDir = slerpVectors(kUp, groundNormal, TooSteep() ? j.steepPerpAmount : j.perpAmount);
            velocity.y = 0;
            velocity += j.jumpDir * CalculateJumpVerticalSpeed(j.baseHeight);
            if (transfersOnLeaving()) {
                movement.frameVelocity = movingPlatform.platformVelocity;
                velocity += movingPlatform.platformVelocity;
            }
            sendMotorMessage("OnJump");
        } else {
            j.holdingJumpButton = false;
        }
    }
    return velocity;
}

template <class Movement>
Vec3 CharacterMotorCore<Movement>::GetDesiredHorizontalVelocity() {
    const Vec3 desiredLocalDirection = tr->inverseTransformDirection(inputMoveDirection);
    float maxSpeed = MaxSpeedInDirection(desiredLocalDirection);
    if (grounded) {
        // Slope of the current motion, positive uphill.
        const float rise = shadeon::clamp(movement.velocity.normalized().y, -1.0f, 1.0f);
        const float movementSlopeAngle = std::asin(rise) * shadeon::kRad2Deg;
        maxSpeed *= movement.slopeSpeedMultiplier.evaluate(movementSlopeAngle);
    }
    return tr->transformDirection(desiredLocalDirection * maxSpeed);
}

template <class Movement>
float CharacterMotorCore<Movement>::MaxSpeedInDirection(Vec3 desiredMovementDirection) const {
    const Vec3 d = desiredMovementDirection;
    const float flatLength = Vec3{d.x, 0, d.z}.length();
    if (d == Vec3::zero() || flatLength < 1e-5f) return 0;
    // The ellipse's radius along (x, z) = (c, s): a b / sqrt((b c)^2 + (a s)^2), with a the
    // sideways and b the forward or backward limit. It stays finite when a limit is 0.
    const float a = std::max(movement.maxSidewaysSpeed, 0.0f);
    const float b = std::max(d.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed, 0.0f);
    const float c = d.x / flatLength, s = d.z / flatLength;
    const float denominator = std::sqrt((b * c) * (b * c) + (a * s) * (a * s));
    if (denominator > 0) return a * b / denominator;
    return std::fabs(c) > std::fabs(s) ? a : b;  // along an axis whose crossing limit is 0
}

template <class Movement>
Vec3 CharacterMotorCore<Movement>::AdjustGroundVelocityToNormal(Vec3 hVelocity, Vec3 normal) const {
    const Vec3 sideways = Vec3::cross(kUp, hVelocity);
    return Vec3::cross(sideways, normal).normalized() * hVelocity.length();
}

template <class Movement>
float CharacterMotorCore<Movement>::GetMaxAcceleration(bool onGround) const {
    return onGround ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
}

template <class Movement>
float CharacterMotorCore<Movement>::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    return std::sqrt(std::max(0.0f, 2 * targetJumpHeight * movement.gravity));
}

template <class Movement>
float CharacterMotorCore<Movement>::extraHeightWindow() const {
    const float launchSpeed = CalculateJumpVerticalSpeed(jumping.baseHeight);
    return launchSpeed > 0 ? jumping.extraHeight / launchSpeed : 0.0f;
}

template <class Movement>
bool CharacterMotorCore<Movement>::TooSteep() const {
    return groundNormal.y <= std::cos(controller->slopeLimit() * shadeon::kDeg2Rad);
}

template <class Movement>
bool CharacterMotorCore<Movement>::IsGroundedTest() const {
    return groundNormal.y > 0.01f;
}

template <class Movement>
bool CharacterMotorCore<Movement>::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           movingPlatform.activePlatform;
}

template <class Movement>
bool CharacterMotorCore<Movement>::transfersOnLeaving() const {
    const MovementTransferOnJump m = movingPlatform.movementTransfer;
    return movingPlatform.enabled &&
           (m == MovementTransferOnJump::InitTransfer || m == MovementTransferOnJump::PermaTransfer);
}

template <class Movement>
bool CharacterMotorCore<Movement>::IsSliding() const {
    return grounded && sliding.enabled && TooSteep();
}

template <class Movement>
void CharacterMotorCore<Movement>::SubtractNewPlatformVelocity() {
    if (!transfersOnLeaving()) return;
    if (movingPlatform.newPlatform) {
        awaitPlatformVelocity();
        return;
    }
    finishLandingCorrection();
}

// ---- contacts

template <class Movement>
void CharacterMotorCore<Movement>::OnControllerColliderHit(const shadeon::ControllerHit& hit) {
    if (!(hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0)) return;
    // On the same spot as in the last step the previous normal stays, which steadies it on edges.
    if ((hit.point - movement.lastHitPoint).lengthSquared() > 0.001f || lastGroundNormal == Vec3::zero())
        groundNormal = hit.normal;
    else
        groundNormal = lastGroundNormal;
    movingPlatform.hitPlatform = hit.transform;
    movement.hitPoint = hit.point;
    movement.frameVelocity = Vec3::zero();
}

// ---- ladders and water

template <class Movement>
void CharacterMotorCore<Movement>::LadderMovement() {
    const float dt = clock().frameTime();
    if (!(dt > 0)) return;
    // Climbs with the look pitch: looking up (negative camRot) rises, looking level only strafes.
    const Vec3 in = inputMoveDirection;
    controller->move(Vec3{in.x, -in.length() * ladder.camRot * ladder.movementOnLadder, in.z} * dt);
}

template <class Movement>
void CharacterMotorCore<Movement>::WaterMovement() {
    const shadeon::Time& t = clock();
    if (!(t.frameTime() > 0)) return;
    if (inputMoveDirection == Vec3::zero()) return;  // floats where it is
    // The smoothed frame time paces swimming in the frame step; a fixed step lasts its own length,
    // so the swim speed holds whatever the frame rate.
    const float dt = t.inFixedStep() ? t.frameTime() : t.smoothedFrameTime();
    const Vec3 direction = waterControls.camTrans->transformDirection(actualInputMoveDirection);
    controller->move(direction * inputMoveDirection.length() * waterControls.speed * dt);
}

template class CharacterMotorCore<CharacterMotorMovement>;
template class CharacterMotorCore<KONGZHI::CharacterMotorMovement>;

}  // namespace shadeon::game
