#pragma once
#include <limits>

#include "core/ClassBuilder.h"
#include "math/Curve.h"
#include "math/Vec3.h"
#include "physics/CollisionFlags.h"

namespace shadeon::game {

// Speeds, accelerations, gravity and the measured velocity of a plain character motor.
struct CharacterMotorMovement {
    float maxForwardSpeed = 10;    // [Unit: m/s] top speed walking forward
    float maxSidewaysSpeed = 10;   // [Unit: m/s] top speed strafing
    float maxBackwardsSpeed = 10;  // [Unit: m/s] top speed walking backward
    // Speed factor by the slope angle of the current velocity [Unit: degrees, positive uphill].
    shadeon::Curve slopeSpeedMultiplier = defaultSlopeSpeedMultiplier();
    float maxGroundAcceleration = 30;  // [Unit: m/s^2] largest velocity change per second on the ground
    float maxAirAcceleration = 20;     // [Unit: m/s^2] the same in the air
    float gravity = 10;                // [Unit: m/s^2] downward acceleration, a positive number
    float maxFallSpeed = 20;           // [Unit: m/s] terminal fall speed
    shadeon::CollisionFlags collisionFlags = shadeon::CollisionFlags::None;  // result of the last move
    shadeon::Vec3 velocity;       // [Unit: m/s] measured velocity of the last movement step
    shadeon::Vec3 frameVelocity;  // [Unit: m/s] taken over from moving ground at a jump or fall
    shadeon::Vec3 hitPoint;       // point of the last ground contact
    shadeon::Vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0};  // hitPoint after the previous move

    // Factor 1 downhill and on level ground, easing to 0 at 90 degrees uphill (0.5 at 45).
    static shadeon::Curve defaultSlopeSpeedMultiplier() { return shadeon::Curve{{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}}; }

    // The flags of a move have no data form; they are run-time state only.
    static void describe(shadeon::RecordBuilder<CharacterMotorMovement>& r) {
        r.field("maxForwardSpeed", &CharacterMotorMovement::maxForwardSpeed);
        r.field("maxSidewaysSpeed", &CharacterMotorMovement::maxSidewaysSpeed);
        r.field("maxBackwardsSpeed", &CharacterMotorMovement::maxBackwardsSpeed);
        r.field("slopeSpeedMultiplier", &CharacterMotorMovement::slopeSpeedMultiplier);
        r.field("maxGroundAcceleration", &CharacterMotorMovement::maxGroundAcceleration);
        r.field("maxAirAcceleration", &CharacterMotorMovement::maxAirAcceleration);
        r.field("gravity", &CharacterMotorMovement::gravity);
        r.field("maxFallSpeed", &CharacterMotorMovement::maxFallSpeed);
        r.field("velocity", &CharacterMotorMovement::velocity);
        r.field("frameVelocity", &CharacterMotorMovement::frameVelocity);
        r.field("hitPoint", &CharacterMotorMovement::hitPoint);
        r.field("lastHitPoint", &CharacterMotorMovement::lastHitPoint);
    }
};

}  // namespace shadeon::game
