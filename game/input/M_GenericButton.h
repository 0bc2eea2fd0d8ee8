#pragma once
#include <cstdint>
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "input/Touch.h"
#include "math/Vec3.h"
#include "player/O_GeneralInfo.h"

namespace shadeon {
class Collider;
class MeshRenderer;
}  // namespace shadeon

namespace shadeon::game {

class M_GenericAgent;

// Base of the on-screen buttons that a generic agent dispatches to: instead of registering with
// the input hub, a button waits for the agent on the root of its hierarchy to call it with
// touches, named keyboard buttons and mouse input. Every operation is a hook a derived button
// overrides; the base only keeps its record and shows or hides its mesh.
class M_GenericButton : public Behaviour {
public:
    struct ButtonInfo {
        // The button's touch target.
        Ref<Collider> colBtn;
        // The finger holding the button; 1111 while none does (the dispatching agent keeps it).
        int32_t fingerId = 1111;
        // False once the button is disabled or found misconfigured.
        bool isEnabled = true;
        // The agent on the root of the button's hierarchy.
        Ref<M_GenericAgent> agent;
        bool isComputerControlled = false;
        // The input button that stands for this button on a keyboard.
        std::string buttonName;
        // The button's visible mesh.
        Ref<MeshRenderer> meshRend;

        static void describe(RecordBuilder<ButtonInfo>& r);
    };

    ButtonInfo btnInfo;

    // Finds the agent, the collider (adding a box collider when the object has none) and the
    // mesh renderer.
    void SetButtonInfoVariables();

    // The editor reset: SetButtonInfoVariables().
    void onEditorReset() override;
    // Builds the cache and flags the button invalid (with a log line) when its agent or collider
    // is missing.
    void onCreate() override;

    // Touches: the finger that pressed this button, and every touch the agent routes.
    virtual void OnTouchDown(const Touch&) {}
    virtual void OnTouchHold(const Touch&) {}
    virtual void OnTouchUp(const Touch&) {}
    virtual void DownInformation(const Touch&) {}
    virtual void HoldInformation(const Touch&) {}
    virtual void UpInformation(const Touch&) {}
    // Clears or sets isEnabled and hides or shows the mesh; the mesh renderer must be set.
    virtual void DisableBtn();
    virtual void EnableBtn();
    // This button's own input button, and every listed button's name as the agent passes it on.
    virtual void OnKeyboardDown() {}
    virtual void OnKeyboardHold() {}
    virtual void OnKeyboardUp() {}
    virtual void KeyboardDownInfo(const std::string&) {}
    virtual void KeyboardHoldInfo(const std::string&) {}
    virtual void KeyboardUpInfo(const std::string&) {}
    // (axis "Mouse X", axis "Mouse Y", 0) and mouse buttons 0, 1 and 2.
    virtual void MouseMoveInfo(Vec3) {}
    virtual void MouseClickDown(int) {}
    virtual void MouseClickHold(int) {}
    virtual void MouseClickUp(int) {}
    // Computer mode hides the mesh, mobile mode shows it (when there is one).
    virtual void SwitchToComputerControlled();
    virtual void SwitchToMobileControlled();

    static void describe(ClassBuilder<M_GenericButton>& c) {
        c.name("M_GenericButton").base<Behaviour>().field("btnInfo", &M_GenericButton::btnInfo);
        c.handler("DisableBtn", &M_GenericButton::DisableBtn).handler("EnableBtn", &M_GenericButton::EnableBtn);
        c.handler("SwitchToComputerControlled", &M_GenericButton::SwitchToComputerControlled);
        c.handler("SwitchToMobileControlled", &M_GenericButton::SwitchToMobileControlled);
    }

private:
    O_GeneralInfo info_;
};

}  // namespace shadeon::game
