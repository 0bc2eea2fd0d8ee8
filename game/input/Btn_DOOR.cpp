#include "input/Btn_DOOR.h"

#include "core/World.h"
#include "input/Input.h"
#include "player/O_CharacterMotor.h"

namespace shadeon::game {

void Btn_DOOR::OnChangeMotor(O_CharacterMotor* motor) { currentMotor_ = motor; }

void Btn_DOOR::onTouchDown(const shadeon::Touch& touch) {
    releaseJump();
    btnInfo.fingerId = touch.fingerId;
}

void Btn_DOOR::onTouchHold(const shadeon::Touch&) { releaseJump(); }

void Btn_DOOR::onTouchUp(const shadeon::Touch&) {
    releaseJump();
    btnInfo.fingerId = FPS_Input::kFreeFinger;
}

void Btn_DOOR::computerFrame() {
    // The "DOOR" input is read so that the configuration must provide it; its value has no use here.
    static_cast<void>(world().service<shadeon::Input>().button("DOOR"));
    releaseJump();
}

void Btn_DOOR::buttonDisabled() { releaseJump(); }

void Btn_DOOR::releaseJump() const {
    if (currentMotor_) currentMotor_->inputJump = false;
}

}  // namespace shadeon::game
