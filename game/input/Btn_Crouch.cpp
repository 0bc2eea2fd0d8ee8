/*
 * Turns a tap or an input press into one toggle, then announces the motor and sets the graphic
 * from the state the crouch control reports afterwards. That state is read back because the
 * control can refuse to stand up. The hub listener, registered only while the button is enabled,
 * supplies the motor to return to.
 */
#include "input/Btn_Crouch.h"

#include "core/SceneObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "player/FPS_Events.h"

namespace shadeon::game {

void Btn_Crouch::SwitchCrouch() {
    crouchControl.SwitchCrouch();
    if (crouchControl.isCrouching) {
        announce(crouchMotor);
        showGraphic(crouchBtn.crouchingGraphic);
    } else {
        // Before any announcement there is no motor to return to; only the graphic changes.
        if (previousMotor_) announce(*previousMotor_);
        showGraphic(crouchBtn.standingGraphic);
    }
}

void Btn_Crouch::OnChangeCharacterMotor(O_CharacterMotor* motor) {
    // The button's own announcements go through the same hub event; without this test, crouching
    // would overwrite the motor to return to with the crouch motor.
    if (motor != &crouchMotor) previousMotor_ = motor;
}

void Btn_Crouch::onFrame() {
    // Runs before the base step, so a computer press handled there starts easing on the next
    // frame.
    crouchControl.UpdateCrouch();
    HubButton::onFrame();
}

void Btn_Crouch::onTouchDown(const shadeon::Touch&) { SwitchCrouch(); }

void Btn_Crouch::computerFrame() {
    if (world().service<shadeon::Input>().buttonDown("Crouch")) SwitchCrouch();
}

void Btn_Crouch::buttonCreated() { rend_ = object().getComponent<shadeon::Renderer>(); }

void Btn_Crouch::buttonEnabled() {
    FPS_Events::OnChangeCharacterMotor.add(this, &Btn_Crouch::OnChangeCharacterMotor);
}

void Btn_Crouch::buttonDisabled() {
    FPS_Events::OnChangeCharacterMotor.remove(this, &Btn_Crouch::OnChangeCharacterMotor);
}

void Btn_Crouch::announce(O_CharacterMotor& motor) {
    FPS_Events::ChangeCharacterMotor(&motor);
    motor.inputMoveDirection = shadeon::Vec3::zero();
}

void Btn_Crouch::showGraphic(const shadeon::MaterialPtr& material) const {
    if (shadeon::Renderer* r = rend_) r->setMaterial(material);
}

}  // namespace shadeon::game
