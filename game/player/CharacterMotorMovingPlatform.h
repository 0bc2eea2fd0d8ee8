#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Vec3.h"
#include "player/MovementTransferOnJump.h"

namespace shadeon::game {

// Moving-ground settings and the state of the ground being ridden.
struct CharacterMotorMovingPlatform {
    bool enabled = true;
    MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
    shadeon::Ref<shadeon::Transform> hitPlatform;     // ground touched during the current move
    shadeon::Ref<shadeon::Transform> activePlatform;  // ground being ridden
    shadeon::Vec3 activeLocalPoint;   // the foot point in the ground's local frame
    shadeon::Vec3 activeGlobalPoint;  // the same point in world space when recorded
    shadeon::Quat activeLocalRotation{0, 0, 0, 0};   // the character's rotation relative to the ground's
    shadeon::Quat activeGlobalRotation{0, 0, 0, 0};  // the character's world rotation when recorded
    shadeon::Mat4 lastMatrix;         // the ground's local-to-world matrix at the previous fixed step
    shadeon::Vec3 platformVelocity;   // [Unit: m/s] velocity of the foot point carried by the ground
    bool newPlatform = false;         // the ground changed and its velocity is not yet known

    // The matrix has no data form; it is run-time state only.
    static void describe(shadeon::RecordBuilder<CharacterMotorMovingPlatform>& r) {
        r.field("enabled", &CharacterMotorMovingPlatform::enabled);
        r.field("movementTransfer", &CharacterMotorMovingPlatform::movementTransfer);
        r.field("hitPlatform", &CharacterMotorMovingPlatform::hitPlatform);
        r.field("activePlatform", &CharacterMotorMovingPlatform::activePlatform);
        r.field("activeLocalPoint", &CharacterMotorMovingPlatform::activeLocalPoint);
        r.field("activeGlobalPoint", &CharacterMotorMovingPlatform::activeGlobalPoint);
        r.field("activeLocalRotation", &CharacterMotorMovingPlatform::activeLocalRotation);
        r.field("activeGlobalRotation", &CharacterMotorMovingPlatform::activeGlobalRotation);
        r.field("platformVelocity", &CharacterMotorMovingPlatform::platformVelocity);
        r.field("newPlatform", &CharacterMotorMovingPlatform::newPlatform);
    }
};

}  // namespace shadeon::game
