/*
 * Swaps the agent's forward speed limit on press and release, around a normal limit captured once.
 */
#include "input/Btn_Sprint.h"

namespace shadeon::game {

void Btn_Sprint::buttonCreated() {
    if (KONGZHI::M_Agent_Regular* a = agent) captureOldSpeed(*a);
}

void Btn_Sprint::onTouchDown(const shadeon::Touch&) {
    KONGZHI::M_Agent_Regular* a = agent;
    if (!a) return;
    captureOldSpeed(*a);
    a->motor.movement.maxForwardSpeed = newSprintSpeed;
}

void Btn_Sprint::onTouchUp(const shadeon::Touch&) {
    if (!hasOldSpeed_) return;  // never captured: nothing was raised
    if (KONGZHI::M_Agent_Regular* a = agent) a->motor.movement.maxForwardSpeed = oldSpeed_;
}

void Btn_Sprint::captureOldSpeed(KONGZHI::M_Agent_Regular& a) {
    // The first capture stands: capturing again while the limit is raised would make the sprint
    // speed the one restored on release.
    if (hasOldSpeed_) return;
    oldSpeed_ = a.motor.movement.maxForwardSpeed;
    hasOldSpeed_ = true;
}

}  // namespace shadeon::game
