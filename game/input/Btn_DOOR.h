#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "input/HubButton.h"
#include "player/MotorRef.h"
#include "render/MeshRenderer.h"

namespace shadeon::game {

class O_CharacterMotor;

// The door button: a touch target that holds the finger landing on it, so that the touch does not
// reach the controls behind it, and leaves the character alone. Doors open through their trigger
// zones, which read the "Fire1" input button. Its handlers release a motor's jump input, but the
// button never follows the motor announcements, so it holds no motor and those writes are skipped.
class Btn_DOOR : public HubButton {
public:
    // The button's settings, filled in the scene editor.
    struct DOORButton {
        // The button's graphic; scene data, not read.
        shadeon::Ref<shadeon::MeshRenderer> renderer;

        static void describe(shadeon::RecordBuilder<DOORButton>& r) { r.field("renderer", &DOORButton::renderer); }
    };

    DOORButton DOORBtn;

    // Always null: nothing gives the button a motor.
    O_CharacterMotor* currentMotor() const { return currentMotor_; }

    static void describe(shadeon::ClassBuilder<Btn_DOOR>& c) {
        c.name("Btn_DOOR").base<HubButton>().field("DOORBtn", &Btn_DOOR::DOORBtn);
    }

protected:
    void onTouchDown(const shadeon::Touch& touch) override;
    void onTouchHold(const shadeon::Touch& touch) override;
    void onTouchUp(const shadeon::Touch& touch) override;
    void computerFrame() override;
    void buttonDisabled() override;

private:
    // Would adopt a motor; deliberately never subscribed.
    void OnChangeMotor(O_CharacterMotor* motor);
    void releaseJump() const;

    MotorRef currentMotor_;
};

}  // namespace shadeon::game
