#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "input/HubButton.h"
#include "player/MotorRef.h"
#include "render/MeshRenderer.h"

namespace shadeon::game {

class O_CharacterMotor;

// The jump button: holds the jump input of the motor in use while a finger is on it, and on a
// computer mirrors the "Jump" input button every frame. It follows the motor announcements of
// the kit event hub while enabled, so while crouched it drives the crouch motor. Without an
// announced motor every write is skipped. Disabling it releases the jump input.
class Btn_Jump : public HubButton {
public:
    // The button's settings, filled in the scene editor.
    struct JumpButton {
        // The button's graphic; scene data, not read.
        shadeon::Ref<shadeon::MeshRenderer> renderer;

        static void describe(shadeon::RecordBuilder<JumpButton>& r) { r.field("renderer", &JumpButton::renderer); }
    };

    JumpButton jumpBtn;

    // Adopts `motor` (null: none) as the one the button drives.
    void OnChangeMotor(O_CharacterMotor* motor);
    // The motor driven now; null until the first announcement.
    O_CharacterMotor* currentMotor() const { return currentMotor_; }

    static void describe(shadeon::ClassBuilder<Btn_Jump>& c) {
        c.name("Btn_Jump").base<HubButton>().field("jumpBtn", &Btn_Jump::jumpBtn);
    }

protected:
    void onTouchDown(const shadeon::Touch& touch) override;
    void onTouchHold(const shadeon::Touch& touch) override;
    void onTouchUp(const shadeon::Touch& touch) override;
    void computerFrame() override;
    void buttonEnabled() override;
    void buttonDisabled() override;

private:
    void setJump(bool held) const;

    // Not owned: the agent or the crouch button that announced it owns it.
    MotorRef currentMotor_;
};

}  // namespace shadeon::game
