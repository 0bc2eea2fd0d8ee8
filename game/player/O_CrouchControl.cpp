/*
 * Switches between two pairs of height targets; a switch moves nothing itself, it changes what
 * later UpdateCrouch calls ease toward.
 */
#include "player/O_CrouchControl.h"

#include "physics/CharacterController.h"
#include "player/CrouchSteps.h"

namespace shadeon::game {

void O_CrouchControl::SwitchCrouch() {
    if (isCrouching) {
        // Returns before any change, so targets and flag still agree and a later call can try
        // again.
        if (crouchHeadRoomBlocked(playerObj, contr)) return;
        mainToPos = unCrouchMainToPos;
        contrSizeTo = unCrouchContrSizeTo;
        isCrouching = false;
    } else {
        mainToPos = crouchMainToPos;
        contrSizeTo = crouchContrSizeTo;
        isCrouching = true;
    }
}

// Leaves isCrouching alone, so the next successful SwitchCrouch replaces these values with a
// preset.
void O_CrouchControl::ChangeVariables(float mainPos, float contrSize) {
    mainToPos = mainPos;
    contrSizeTo = contrSize;
}

void O_CrouchControl::UpdateCrouch() { crouchEaseStep(speed, playerObj, mainObj, contr, mainToPos, contrSizeTo); }

}  // namespace shadeon::game
