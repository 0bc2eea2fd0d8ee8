/*
 * Stores the two crouch targets and hands them, unclamped, to the shared easing step once per
 * frame.
 */
#include "player/M_CrouchControl.h"

#include "physics/CharacterController.h"
#include "player/CrouchSteps.h"

namespace shadeon::game {

void M_CrouchControl::ChangeVariables(float mainPos, float contrSize) {
    mainToPos = mainPos;
    contrSizeTo = contrSize;
}

void M_CrouchControl::onFrame() { crouchEaseStep(speed, playerObj, mainObj, contr, mainToPos, contrSizeTo); }

}  // namespace shadeon::game
