#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "input/Touch.h"
#include "physics/Collider.h"
#include "player/FPS_Markers.h"
#include "render/Camera.h"

namespace shadeon::game {

// The one reader of the device's touches. Once per rendered frame it routes every active touch
// to the on-screen buttons registered with it: a touch that begins over a button's collider, as
// seen through that button's GUI camera, claims the button for its finger; the holding finger's
// moves and rests become hold reports; its lift or cancel frees the button with an up report.
// The hub knows nothing of what a button does.
//
// Registrations are class-wide and outlive scene loads; a scene holds one hub. Should a scene
// hold more, only the first hub to step in a frame dispatches, so no report is delivered twice.
class FPS_Input : public FPS_Root {
public:
    // The finger id of a button that no finger holds. Compared for equality only.
    static constexpr int32_t kFreeFinger = 1111;

    // One on-screen button's touch target and handlers, owned by the button component; the hub
    // keeps only its address while the record is registered.
    struct Button {
        // Finger that holds the button; kFreeFinger when free.
        int32_t fingerId = kFreeFinger;
        // The touch target, tested through guiCam. Scene data.
        shadeon::Ref<shadeon::Collider> collider;
        // For the designer; the hub does not read it.
        std::string buttonName;
        // The camera that draws the button. Scene data.
        shadeon::Ref<shadeon::Camera> guiCam;
        // Filled by the owning component with its own handlers. An empty one counts as a failing
        // handler: the hub skips it.
        std::function<void(shadeon::Touch)> OnTouchDown;
        std::function<void(shadeon::Touch)> OnTouchHold;
        std::function<void(shadeon::Touch)> OnTouchUp;

        // Registers this record, as AddButton(this).
        void Init();

        static void describe(shadeon::RecordBuilder<Button>& r) {
            r.field("collider", &Button::collider).field("buttonName", &Button::buttonName);
            r.field("guiCam", &Button::guiCam);
        }
    };

    // Appends the record (no duplicate test) and its camera, unless that camera is listed
    // already. A record without camera adds one empty camera entry, which dispatch skips.
    // Null does nothing; errors are discarded.
    static void AddButton(Button* button);
    // Removes the first registration of the record, and its camera once no other registered record
    // uses it. The record's finger id is left as it is. Unregistered or null: nothing happens.
    static void RemoveButton(Button* button);

    // Registered records in registration order, and each distinct camera of theirs in order of
    // first registration.
    static const std::vector<Button*>& buttonList() { return buttonList_; }
    static const std::vector<shadeon::Ref<shadeon::Camera>>& cameraList() { return cameraList_; }
    // Empties both lists (scene teardown through a hub's destruction, or between tests).
    static void clearAll();

    // The dispatch pass over this frame's touches. Needs the Input service; without the physics
    // service no touch claims a button.
    void onFrame() override;
    void onDestroy() override { clearAll(); }

    static void describe(shadeon::ClassBuilder<FPS_Input>& c) { c.name("FPS_Input").base<FPS_Root>(); }

private:
    void dispatchBegan(const shadeon::Touch& touch);
    static void dispatchHold(const shadeon::Touch& touch);
    static void dispatchUp(const shadeon::Touch& touch);

    static inline std::vector<Button*> buttonList_;
    static inline std::vector<shadeon::Ref<shadeon::Camera>> cameraList_;
    // The world and frame of the last dispatch, so that a second hub in the scene stays silent.
    static inline const shadeon::World* lastDispatchWorld_ = nullptr;
    static inline int64_t lastDispatchFrame_ = -1;
    // The hub's id for each live device finger. A device may report any id, the free-button
    // value included; the hub's ids never equal it, so a finger can never pass for "no finger".
    struct FingerMapping {
        int device;
        int32_t hub;
    };
    static int32_t hubFinger(int device);
    static inline std::vector<FingerMapping> fingers_;
};

}  // namespace shadeon::game
