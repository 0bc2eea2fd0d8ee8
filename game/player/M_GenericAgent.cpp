/*
 * Routes one frame of input to a list of on-screen buttons, in two separate passes: one for
 * keyboard and mouse, one for touches. A button gets its own calls when its name or its finger
 * matches, while the information calls go to the whole list, so a button can react to input meant
 * for another. A touch is tied to a button by the finger id stored there when it begins and
 * cleared when it ends.
 */
#include "player/M_GenericAgent.h"

#include "core/SceneObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "input/M_GenericButton.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"
#include "weapons/O_DamageObj.h"

namespace shadeon::game {

namespace {
// Marks a button that no finger holds. Hold and release test for it first, so such a button
// matches no touch, even one whose id equals this value.
constexpr int32_t kFreeFinger = 1111;

// The listed buttons that still exist, taken before a pass: a handler may change the list.
std::vector<M_GenericButton*> liveButtons(const std::vector<Ref<M_GenericButton>>& list) {
    std::vector<M_GenericButton*> out;
    out.reserve(list.size());
    for (const Ref<M_GenericButton>& b : list)
        if (M_GenericButton* p = b.get()) out.push_back(p);
    return out;
}
}  // namespace

void M_GenericAgent::describe(ClassBuilder<M_GenericAgent>& c) {
    c.name("M_GenericAgent").base<Behaviour>();
    c.field("btnSetup", &M_GenericAgent::btnSetup).field("agentMovement", &M_GenericAgent::agentMovement);
    // TakeDamage is overloaded, so the cast is needed to pick the version that takes an
    // O_DamageObj.
    c.handler("TakeDamage", static_cast<void (M_GenericAgent::*)(const O_DamageObj&)>(&M_GenericAgent::TakeDamage));
    c.handler("InputFire", &M_GenericAgent::InputFire).handler("Death", &M_GenericAgent::Death);
    c.handler("EnableAgent", &M_GenericAgent::EnableAgent).handler("DisableAgent", &M_GenericAgent::DisableAgent);
    c.handler("SwitchWeapon", &M_GenericAgent::SwitchWeapon);
    c.handler("KeyboardInput", &M_GenericAgent::KeyboardInput).handler("FingerInput", &M_GenericAgent::FingerInput);
}

void M_GenericAgent::SetupInfo::describe(RecordBuilder<SetupInfo>& r) {
    r.field("btnList", &SetupInfo::btnList).field("guiCam", &SetupInfo::guiCam);
}

void M_GenericAgent::onCreate() { info = O_GeneralInfo(*this); }

void M_GenericAgent::SetButtonSetupVariables() {
    // Cleared first, so that a repeated reset does not list a button twice.
    btnSetup.btnList.clear();
    for (M_GenericButton* b : object().getComponentsInChildren<M_GenericButton>(true)) btnSetup.btnList.emplace_back(b);
}

void M_GenericAgent::InputKeyboardDown(const std::string& buttonName) {
    for (M_GenericButton* b : liveButtons(btnSetup.btnList)) b->KeyboardDownInfo(buttonName);
}

void M_GenericAgent::InputKeyboardHold(const std::string& buttonName) {
    for (M_GenericButton* b : liveButtons(btnSetup.btnList)) b->KeyboardHoldInfo(buttonName);
}

void M_GenericAgent::InputKeybaordUp(const std::string& buttonName) {
    for (M_GenericButton* b : liveButtons(btnSetup.btnList)) b->KeyboardUpInfo(buttonName);
}

void M_GenericAgent::KeyboardInput() {
    const Input& input = world().service<Input>();
    const Vec3 mouseMove{input.axis("Mouse X"), input.axis("Mouse Y"), 0};
    for (M_GenericButton* button : liveButtons(btnSetup.btnList)) {
        const Ref<M_GenericButton> alive(button);
        const std::string name = button->btnInfo.buttonName;
        if (!name.empty()) {
            // A failing button loses the rest of its keyboard step only.
            try {
                // Down, hold and up are tested separately, so one frame can raise more than one.
                // Each match calls this button first and then tells the whole list the name; two
                // buttons sharing a name therefore cause two rounds.
                if (input.buttonDown(name)) {
                    button->OnKeyboardDown();
                    InputKeyboardDown(name);
                }
                if (input.button(name)) {
                    button->OnKeyboardHold();
                    InputKeyboardHold(name);
                }
                if (input.buttonUp(name)) {
                    button->OnKeyboardUp();
                    InputKeybaordUp(name);
                }
            } catch (...) {
            }
        }
        // The button's own handlers may have destroyed it, so this is checked before the mouse
        // calls. Those sit outside the try block: an exception there ends the whole pass.
        if (!alive) continue;
        // Mouse buttons 0 to 2 and the motion go to nameless buttons too, wherever the pointer is.
        for (int b = 0; b < 3; ++b) {
            if (input.mouseButtonDown(b)) button->MouseClickDown(b);
            if (input.mouseButton(b)) button->MouseClickHold(b);
            if (input.mouseButtonUp(b)) button->MouseClickUp(b);
        }
        button->MouseMoveInfo(mouseMove);
    }
}

void M_GenericAgent::FingerInput() {
    const Input& input = world().service<Input>();
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Began) {
            Collider* hit = nullptr;
            PhysicsWorld* physics = world().tryService<PhysicsWorld>();
            // Without a camera or physics, hit stays null: no button is pressed, yet the list
            // still receives DownInformation.
            if (Camera* cam = btnSetup.guiCam.get(); cam && physics) {
                RayHit hitInfo;
                const Ray ray = cam->screenPointToRay({touch.position.x, touch.position.y, 0});
                if (physics->rayCast(ray, hitInfo, cam->farClip, PhysicsWorld::kDefaultRaycastLayers))
                    hit = hitInfo.collider;
            }
            for (M_GenericButton* button : liveButtons(btnSetup.btnList)) {
                const Ref<M_GenericButton> alive(button);
                // A button without a touch target is never pressed, not even by a touch that
                // hits nothing.
                if (hit && button->btnInfo.colBtn.get() == hit) {
                    button->OnTouchDown(touch);
                    if (!alive) continue;
                    // Stored after OnTouchDown, so that handler still sees the earlier id. A later
                    // finger on the same button replaces it: after finger 0 and then finger 1,
                    // only finger 1 holds and releases the button.
                    button->btnInfo.fingerId = touch.fingerId;
                }
                button->DownInformation(touch);
            }
        }
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            for (M_GenericButton* button : liveButtons(btnSetup.btnList)) {
                const Ref<M_GenericButton> alive(button);
                // Matched by id with no new ray, so a finger that slides off the button keeps
                // holding it.
                if (button->btnInfo.fingerId != kFreeFinger && button->btnInfo.fingerId == touch.fingerId) {
                    button->OnTouchHold(touch);
                    if (!alive) continue;
                }
                button->HoldInformation(touch);
            }
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            for (M_GenericButton* button : liveButtons(btnSetup.btnList)) {
                const Ref<M_GenericButton> alive(button);
                if (button->btnInfo.fingerId != kFreeFinger && button->btnInfo.fingerId == touch.fingerId) {
                    button->OnTouchUp(touch);
                    if (!alive) continue;
                    // Freed only after OnTouchUp, so the handler can still read which finger was
                    // lifted.
                    button->btnInfo.fingerId = kFreeFinger;
                }
                button->UpInformation(touch);
            }
        }
    }
}

}  // namespace shadeon::game
