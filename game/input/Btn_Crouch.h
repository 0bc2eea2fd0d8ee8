#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "input/HubButton.h"
#include "player/MotorRef.h"
#include "player/O_CharacterMotor.h"
#include "player/O_CrouchControl.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Renderer.h"

namespace shadeon::game {

// The crouch button: each tap (or, on a computer, each press of the "Crouch" input button)
// toggles crouching. Crouching announces the button's own crouch motor on the kit event hub;
// standing announces again the motor that was in use before. Standing up is refused while the
// head room is blocked; the button then stays crouched and announces the crouch motor again.
// Every frame, on both platforms, the crouch control eases the camera and controller heights.
class Btn_Crouch : public HubButton {
public:
    // The button's settings, filled in the scene editor.
    struct CrouchButton {
        // The button's material while crouched and while standing. Empty: the slot is cleared.
        shadeon::MaterialPtr crouchingGraphic;
        shadeon::MaterialPtr standingGraphic;

        static void describe(shadeon::RecordBuilder<CrouchButton>& r) {
            r.field("crouchingGraphic", &CrouchButton::crouchingGraphic)
                .field("standingGraphic", &CrouchButton::standingGraphic);
        }
    };

    CrouchButton crouchBtn;
    // Crouch state, targets and the objects it moves; scene data.
    O_CrouchControl crouchControl;
    // The motor used while crouched; its values are scene data.
    O_CharacterMotor crouchMotor;

    // Toggles crouching and announces the motor that goes with the new state.
    void SwitchCrouch();
    // Remembers any motor but the crouch motor as the one to return to on standing up.
    void OnChangeCharacterMotor(O_CharacterMotor* motor);
    // The standing motor to return to; null until one was announced.
    O_CharacterMotor* previousMotor() const { return previousMotor_; }

    // Eases the crouch heights on both platforms, then the computer equivalent.
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<Btn_Crouch>& c) {
        c.name("Btn_Crouch").base<HubButton>().field("crouchBtn", &Btn_Crouch::crouchBtn);
        c.field("crouchControl", &Btn_Crouch::crouchControl).field("crouchMotor", &Btn_Crouch::crouchMotor);
        c.handler("SwitchCrouch", &Btn_Crouch::SwitchCrouch);
    }

protected:
    void onTouchDown(const shadeon::Touch& touch) override;
    void computerFrame() override;
    void buttonCreated() override;
    void buttonEnabled() override;
    void buttonDisabled() override;

private:
    // Announces `motor` and stops whatever movement it still had in its input.
    static void announce(O_CharacterMotor& motor);
    void showGraphic(const shadeon::MaterialPtr& material) const;

    // Not owned: normally the player agent's own motor.
    MotorRef previousMotor_;
    // The button's own renderer, found in the creation step.
    shadeon::Ref<shadeon::Renderer> rend_;
    // Not set and not read.
    shadeon::Ref<shadeon::MeshRenderer> meshRend_;
};

}  // namespace shadeon::game
