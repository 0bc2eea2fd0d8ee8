#pragma once
#include "core/Behaviour.h"
#include "input/FPS_Input.h"

namespace shadeon::game {

// Base of the on-screen buttons that the input hub drives. A concrete button overrides the touch
// handlers it needs and, for its keyboard or mouse equivalent on a computer, computerFrame().
//
// Lifecycle: the creation step decides the control mode once from the platform (mobile on
// iPhone and Android, computer everywhere else) and binds btnInfo's handlers to this button's;
// the record is registered with the hub exactly while the button is enabled. In both modes the
// button stays registered; on a computer no touch reaches it.
class HubButton : public shadeon::Behaviour {
public:
    // The hub record; its collider, GUI camera and name are scene data.
    FPS_Input::Button btnInfo;

    // True when running on a computer. Decided in the creation step; false before it.
    bool isComputerControlled() const { return isComputerControlled_; }

    void onCreate() final;
    void onEnable() final;
    void onDisable() final;
    // Runs computerFrame() on a computer. A button with work on both platforms overrides this and
    // calls HubButton::onFrame().
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<HubButton>& c) {
        c.name("HubButton").base<shadeon::Behaviour>().field("btnInfo", &HubButton::btnInfo);
    }

protected:
    // Touch reports from the hub, for the finger that claimed this button.
    virtual void onTouchDown(const shadeon::Touch& touch);
    virtual void onTouchHold(const shadeon::Touch& touch);
    virtual void onTouchUp(const shadeon::Touch& touch);
    // The keyboard or mouse equivalent, once per frame on a computer only.
    virtual void computerFrame() {}
    // Extra work of the creation, enable and disable steps, after the base's own.
    virtual void buttonCreated() {}
    virtual void buttonEnabled() {}
    virtual void buttonDisabled() {}

private:
    bool isComputerControlled_ = false;
};

}  // namespace shadeon::game
