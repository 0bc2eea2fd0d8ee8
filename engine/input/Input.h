#pragma once
#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "input/InputConfig.h"
#include "input/Key.h"
#include "input/RawInput.h"
#include "input/Touch.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace shadeon {

class InputBackend;

// The input service scripts query: named axes and buttons from the configuration, raw keys,
// mouse, touches, tilt and screen size. beginFrame takes one snapshot per frame from the backend,
// so every query within a frame agrees; "down" and "up" queries are true only in the frame the
// state changed.
class Input {
public:
    explicit Input(InputConfig config = {});

    // The device to poll; not owned, must outlive its use. nullptr: no device, nothing held.
    void setBackend(InputBackend* backend) { backend_ = backend; }
    // Receives one message per unknown axis or button name. Default: standard error.
    void setErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }
    // [Unit: px] [Limit: > 0] Screen size used until the device reports one. Default 1920x1080.
    void setScreenSize(int width, int height);
    // Phones report a finger as a press of the left mouse button: while on, a touch that is down
    // holds mouse button 0 and the first such touch is the mouse position. Off by default; the
    // input system turns it on for phone platforms.
    void setTouchesPressMouse(bool on) { touchesPressMouse_ = on; }
    bool touchesPressMouse() const { return touchesPressMouse_; }

    // Starts a frame: polls the backend, finds the keys and buttons that changed since the last
    // frame and advances keys axes. unscaledTime: [Unit: s] unscaled time at the frame start.
    // unscaledFrameTime: [Unit: s] [Limit: >= 0] unscaled duration of the previous frame.
    void beginFrame(int frame, double unscaledTime, float unscaledFrameTime);

    // Named axis in [-1, 1] for keys axes (smoothed by sensitivity and gravity, dead zone applied);
    // mouse motion this frame times sensitivity for mouse axes. A backend override replaces it.
    float axis(std::string_view name) const;
    // Named axis without smoothing or dead zone: -1, 0 or 1 for keys axes; as axis() for mouse axes.
    float axisRaw(std::string_view name) const;

    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    bool key(Key k) const { return keys_.test(index(k)); }
    bool keyDown(Key k) const { return keys_.test(index(k)) && !previousKeys_.test(index(k)); }
    bool keyUp(Key k) const { return !keys_.test(index(k)) && previousKeys_.test(index(k)); }

    // button: 0 left, 1 right, 2 middle; other numbers read as not held.
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    // [Unit: px] Origin bottom-left, y up.
    Vec2 mousePosition() const { return mousePosition_; }
    // [Unit: px] Mouse motion this frame, y up.
    Vec2 mouseDelta() const { return raw_.mouseMotion; }
    // [Unit: wheel steps] Wheel motion this frame; positive rolls away from the user.
    float mouseWheel() const { return raw_.mouseWheel; }

    // In the order the fingers touched down.
    const std::vector<Touch>& touches() const { return raw_.touches; }
    int touchCount() const { return static_cast<int>(raw_.touches.size()); }
    // [Unit: g] Accelerometer reading.
    Vec3 tilt() const { return raw_.tilt; }

    // [Unit: px]
    int screenWidth() const { return raw_.screenWidth > 0 ? raw_.screenWidth : screenWidth_; }
    int screenHeight() const { return raw_.screenHeight > 0 ? raw_.screenHeight : screenHeight_; }

    const InputConfig& config() const { return config_; }
    // The device state of this frame as the backend reported it.
    const RawInput& raw() const { return raw_; }

private:
    // Lets the name maps be searched with a string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct NamedAxis {
        std::vector<size_t> entries;  // indices into config_.axes
        float value = 0;
        float raw = 0;
    };
    struct NamedButton {
        std::vector<size_t> entries;  // indices into config_.buttons
        bool held = false;
        bool wasHeld = false;
    };
    template <typename T>
    using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
    using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

    static size_t index(Key k) { return static_cast<size_t>(k); }
    void updateAxes(float dt);
    void updateButtons();
    const NamedAxis* findAxis(std::string_view name) const;
    const NamedButton* findButton(std::string_view name) const;
    void reportUnknown(NameSet& reported, const char* what, std::string_view name) const;

    InputConfig config_;
    InputBackend* backend_ = nullptr;
    std::function<void(const std::string&)> errorSink_;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;

    RawInput raw_;
    std::bitset<kKeyCount> keys_, previousKeys_;
    std::bitset<kMouseButtonCount> mouse_, previousMouse_;
    // Per configured axis entry, before invert and dead zone: current value and raw value.
    std::vector<float> entryValues_, entryRaw_;
    NameMap<NamedAxis> axes_;
    NameMap<NamedButton> buttons_;
    // Unknown names already reported, so each is reported once.
    mutable NameSet reportedAxes_, reportedButtons_;
    bool touchesPressMouse_ = false;
    Vec2 mousePosition_{};
};

}  // namespace shadeon
