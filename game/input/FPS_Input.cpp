#include "input/FPS_Input.h"

#include <algorithm>

#include "core/Ref.h"
#include "core/StaticState.h"
#include "core/Time.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/PhysicsWorld.h"

namespace shadeon::game {

using shadeon::Camera;
using shadeon::Ref;
using shadeon::Touch;
using shadeon::TouchPhase;

namespace {
const char resetKey = 0;
const bool registered = shadeon::registerStaticResetOnce(&resetKey, &FPS_Input::clearAll);

// Runs one handler; whatever it throws (an empty handler included) is discarded.
bool callGuarded(const std::function<void(Touch)>& handler, const Touch& touch) {
    try {
        handler(touch);
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

void FPS_Input::Button::Init() { AddButton(this); }

void FPS_Input::AddButton(Button* button) {
    (void)registered;
    if (!button) return;
    try {
        buttonList_.push_back(button);
        Camera* cam = button->guiCam.get();
        const bool listed = std::any_of(cameraList_.begin(), cameraList_.end(),
                                        [cam](const Ref<Camera>& c) { return c.get() == cam; });
        if (cameraList_.empty() || !listed) cameraList_.push_back(button->guiCam);
    } catch (...) {
    }
}

void FPS_Input::RemoveButton(Button* button) {
    try {
        auto it = std::find(buttonList_.begin(), buttonList_.end(), button);
        if (!button || it == buttonList_.end()) return;
        if (Camera* cam = button->guiCam.get()) {
            const bool shared = std::any_of(buttonList_.begin(), buttonList_.end(), [&](const Button* other) {
                return other != button && other->guiCam.get() == cam;
            });
            if (!shared)
                cameraList_.erase(std::remove_if(cameraList_.begin(), cameraList_.end(),
                                                 [cam](const Ref<Camera>& c) { return c.get() == cam; }),
                                  cameraList_.end());
        }
        buttonList_.erase(it);
    } catch (...) {
    }
}

void FPS_Input::clearAll() {
    buttonList_.clear();
    cameraList_.clear();
    fingers_.clear();
    lastDispatchWorld_ = nullptr;
    lastDispatchFrame_ = -1;
}

void FPS_Input::onFrame() {
    const shadeon::Input* input = world().tryService<shadeon::Input>();
    if (!input) return;
    const int64_t frame = time().frameCount();
    if (lastDispatchWorld_ == &world() && lastDispatchFrame_ == frame) return;
    lastDispatchWorld_ = &world();
    lastDispatchFrame_ = frame;

    // Handlers cannot change the touch list, but they may register or unregister buttons: the
    // passes below re-read the button list's length and entries at every step.
    const std::vector<Touch>& touches = input->touches();
    // Fingers gone without an end (the hub missed frames) free their ids.
    std::erase_if(fingers_, [&](const FingerMapping& m) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == m.device; });
    });
    for (std::size_t i = 0; i < touches.size(); ++i) {
        Touch touch = touches[i];
        const int device = touch.fingerId;
        touch.fingerId = hubFinger(device);
        switch (touch.phase) {
            case TouchPhase::Began: dispatchBegan(touch); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: dispatchHold(touch); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                dispatchUp(touch);
                std::erase_if(fingers_, [device](const FingerMapping& m) { return m.device == device; });
                break;
        }
    }
}

int32_t FPS_Input::hubFinger(int device) {
    for (const FingerMapping& m : fingers_)
        if (m.device == device) return m.hub;
    // The device's own id where it is free to use, so ids stay as the device gave them;
    // otherwise the lowest id that is.
    auto taken = [](int32_t id) {
        return id == kFreeFinger ||
               std::any_of(fingers_.begin(), fingers_.end(), [id](const FingerMapping& m) { return m.hub == id; });
    };
    int32_t hub = device;
    if (taken(hub))
        for (hub = 0; taken(hub); ++hub) {
        }
    fingers_.push_back({device, hub});
    return hub;
}

void FPS_Input::dispatchBegan(const Touch& touch) {
    shadeon::PhysicsWorld* physics = world().tryService<shadeon::PhysicsWorld>();
    if (!physics) return;
    // Every GUI camera is tried, so one touch may claim buttons seen through several of them.
    for (std::size_t r = 0; r < cameraList_.size(); ++r) {
        try {
            const Ref<Camera> cam = cameraList_[r];  // a copy: handlers may change the list
            if (!cam) continue;                      // no camera, or a destroyed one
            const shadeon::Ray ray = cam->screenPointToRay({touch.position.x, touch.position.y, 0});
            shadeon::RayHit hitInfo;
            if (!physics->rayCast(ray, hitInfo, cam->farClip, shadeon::PhysicsWorld::kDefaultRaycastLayers)) continue;
            for (std::size_t x = 0; x < buttonList_.size(); ++x) {
                Button* button = buttonList_[x];
                if (button->collider.get() != hitInfo.collider || button->fingerId != kFreeFinger) continue;
                // The finger is recorded only after the down handler returns, and only when it
                // succeeded; a handler that unregistered its own button leaves it free.
                if (!callGuarded(button->OnTouchDown, touch)) continue;
                if (std::find(buttonList_.begin(), buttonList_.end(), button) != buttonList_.end())
                    button->fingerId = touch.fingerId;
            }
        } catch (...) {
        }
    }
}

void FPS_Input::dispatchHold(const Touch& touch) {
    for (std::size_t r = 0; r < buttonList_.size(); ++r) {
        Button* button = buttonList_[r];
        if (button->fingerId == touch.fingerId) callGuarded(button->OnTouchHold, touch);
    }
}

void FPS_Input::dispatchUp(const Touch& touch) {
    for (std::size_t r = 0; r < buttonList_.size(); ++r) {
        Button* button = buttonList_[r];
        if (button->fingerId != touch.fingerId) continue;
        button->fingerId = kFreeFinger;
        callGuarded(button->OnTouchUp, touch);
    }
}

}  // namespace shadeon::game
