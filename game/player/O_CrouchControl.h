#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/CharacterController.h"

namespace shadeon::game {

// Crouch settings and state with their own presets: toggled by SwitchCrouch, eased once per
// frame by UpdateCrouch (the owner calls both). Standing up is refused while something solid is
// directly above the player.
class O_CrouchControl {
public:
    // Easing parameter per frame: each step closes 3t^2 - 2t^3 of the gap, t = speed in 0..1
    // (0.5 closes half; 1 or more reaches the target at once; 0 or less never moves).
    float speed = 0.5f;
    // The player's root: origin of the head-room test, moved when the height changes.
    shadeon::Ref<shadeon::Transform> playerObj;
    // The camera holder whose local height is eased.
    shadeon::Ref<shadeon::Transform> mainObj;
    shadeon::Ref<shadeon::CharacterController> contr;
    // Current targets: the holder's local height and the controller height. [Unit: m]
    float mainToPos = 0.5f;
    float contrSizeTo = 2;
    // Standing and crouching presets. [Unit: m]
    float unCrouchMainToPos = 0.5f;
    float unCrouchContrSizeTo = 2;
    float crouchMainToPos = 0;
    float crouchContrSizeTo = 1;
    bool isCrouching = false;

    // Crouching: stands up unless the head room is blocked. Standing: crouches, always.
    void SwitchCrouch();
    // Sets the targets directly. [Unit: m]
    void ChangeVariables(float mainPos, float contrSize);
    // One easing step toward the targets.
    void UpdateCrouch();

    static void describe(shadeon::RecordBuilder<O_CrouchControl>& r) {
        r.field("speed", &O_CrouchControl::speed).field("playerObj", &O_CrouchControl::playerObj);
        r.field("mainObj", &O_CrouchControl::mainObj).field("contr", &O_CrouchControl::contr);
        r.field("mainToPos", &O_CrouchControl::mainToPos).field("contrSizeTo", &O_CrouchControl::contrSizeTo);
        r.field("unCrouchMainToPos", &O_CrouchControl::unCrouchMainToPos);
        r.field("unCrouchContrSizeTo", &O_CrouchControl::unCrouchContrSizeTo);
        r.field("crouchMainToPos", &O_CrouchControl::crouchMainToPos);
        r.field("crouchContrSizeTo", &O_CrouchControl::crouchContrSizeTo);
        r.field("isCrouching", &O_CrouchControl::isCrouching);
    }
};

}  // namespace shadeon::game
