#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "input/HubButton.h"
#include "player/M_Agent_Regular.h"

namespace shadeon::game {

// The sprint button: while a finger holds it, the player agent's own standing motor has the
// sprint speed as its forward speed limit; lifting the finger restores the limit captured when
// the button was created. The crouch motor is left alone, so sprinting takes effect on standing.
// There is no computer equivalent.
class Btn_Sprint : public HubButton {
public:
    // The player agent; scene data. Without it the button does nothing.
    shadeon::Ref<KONGZHI::M_Agent_Regular> agent;
    // [Unit: m/s] Forward speed limit while sprinting; scene data.
    float newSprintSpeed = 0;

    // [Unit: m/s] The forward speed limit restored on release.
    float oldSpeed() const { return oldSpeed_; }

    static void describe(shadeon::ClassBuilder<Btn_Sprint>& c) {
        c.name("Btn_Sprint").base<HubButton>();
        c.field("agent", &Btn_Sprint::agent).field("newSprintSpeed", &Btn_Sprint::newSprintSpeed);
    }

protected:
    void onTouchDown(const shadeon::Touch& touch) override;
    void onTouchUp(const shadeon::Touch& touch) override;
    void buttonCreated() override;

private:
    // Captures the agent's limit once: in the creation step, or, when the agent was not set yet,
    // on the first press.
    void captureOldSpeed(KONGZHI::M_Agent_Regular& a);

    float oldSpeed_ = 0;
    bool hasOldSpeed_ = false;
};

}  // namespace shadeon::game
