#pragma once
#include <limits>

#include "core/ClassBuilder.h"
#include "math/Curve.h"
#include "math/Vec3.h"
#include "physics/CollisionFlags.h"
#include "player/CharacterMotorJumping.h"
#include "player/CharacterMotorMovement.h"
#include "player/CharacterMotorMovingPlatform.h"
#include "player/CharacterMotorSliding.h"
#include "player/LadderControls.h"
#include "player/WaterControls.h"

namespace shadeon::game {

// The settings classes of the component motor KONGZHI::M_CharacterMotor.
namespace KONGZHI {

// As the plain motor's movement record, except that the three speed limits are class-wide:
// every component motor shares them, and they outlive scene loads (the sprint skill raises
// them to 6 and back to 3).
struct CharacterMotorMovement {
    static float maxForwardSpeed;    // [Unit: m/s] default 3
    static float maxSidewaysSpeed;   // [Unit: m/s] default 3
    static float maxBackwardsSpeed;  // [Unit: m/s] default 3
    shadeon::Curve slopeSpeedMultiplier = shadeon::game::CharacterMotorMovement::defaultSlopeSpeedMultiplier();
    float maxGroundAcceleration = 30;  // [Unit: m/s^2]
    float maxAirAcceleration = 20;     // [Unit: m/s^2]
    float gravity = 10;                // [Unit: m/s^2]
    float maxFallSpeed = 20;           // [Unit: m/s]
    shadeon::CollisionFlags collisionFlags = shadeon::CollisionFlags::None;
    shadeon::Vec3 velocity;
    shadeon::Vec3 frameVelocity;
    shadeon::Vec3 hitPoint;
    shadeon::Vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0};

    // Puts the class-wide limits back to 3 m/s (registered as static state to reset).
    static void resetClassWide();

    // The class-wide limits belong to no instance and so have no per-object data form.
    static void describe(shadeon::RecordBuilder<CharacterMotorMovement>& r) {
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

using CharacterMotorJumping = shadeon::game::CharacterMotorJumping;
using CharacterMotorMovingPlatform = shadeon::game::CharacterMotorMovingPlatform;
using CharacterMotorSliding = shadeon::game::CharacterMotorSliding;
using LadderControls = shadeon::game::LadderControls;
using WaterControls = shadeon::game::WaterControls;

}  // namespace KONGZHI

}  // namespace shadeon::game
