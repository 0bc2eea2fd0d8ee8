/*
 * Reduces touch reports, or the "Jump" button on a computer, to one flag, inputJump, on the last
 * announced motor, with setJump as the single place that writes it.
 */
#include "input/Btn_Jump.h"

#include "core/World.h"
#include "input/Input.h"
#include "player/FPS_Events.h"
#include "player/O_CharacterMotor.h"

namespace shadeon::game {

// Writes nothing to the new motor; a jump still held reaches it with the next hold report or
// computer frame.
void Btn_Jump::OnChangeMotor(O_CharacterMotor* motor) { currentMotor_ = motor; }

void Btn_Jump::onTouchDown(const shadeon::Touch& touch) {
    setJump(true);
    btnInfo.fingerId = touch.fingerId;
}

// Repeating the write lets a motor adopted mid-press take up the jump.
void Btn_Jump::onTouchHold(const shadeon::Touch&) { setJump(true); }

void Btn_Jump::onTouchUp(const shadeon::Touch&) {
    setJump(false);
    btnInfo.fingerId = FPS_Input::kFreeFinger;
}

void Btn_Jump::computerFrame() { setJump(world().service<shadeon::Input>().button("Jump")); }

void Btn_Jump::buttonEnabled() { FPS_Events::OnChangeCharacterMotor.add(this, &Btn_Jump::OnChangeMotor); }

void Btn_Jump::buttonDisabled() {
    // A jump held while the button goes away must not stay held.
    setJump(false);
    FPS_Events::OnChangeCharacterMotor.remove(this, &Btn_Jump::OnChangeMotor);
}

void Btn_Jump::setJump(bool held) const {
    if (currentMotor_) currentMotor_->inputJump = held;
}

}  // namespace shadeon::game
