#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "input/InputBackend.h"
#include "input/InputEvent.h"
#include "input/RawInputBuilder.h"

namespace shadeon {

class InputRecorder;

// The live device: polls the window system's event queue (SDL2) once per frame and turns what it
// delivered into input actions, which the same RawInputBuilder as the scripted backend applies,
// so a recording of them replays to the same device state.
//
// Keys by their place on the keyboard; mouse buttons, motion (y up) and the cursor position in
// pixels with the origin bottom-left; wheel steps; fingers with small ids (the lowest free
// number, as phones number them), y-up pixel positions and their phases; the accelerometer
// (in g) where the device has one; typed text; window resizes as the screen size. The window's
// close button (or the system's quit request) sets closeRequested().
//
// With touch emulation (a phone platform played on a computer) the mouse is a finger: the left
// button holds finger 0 where the cursor is and moving the mouse moves it; the right button holds
// a second finger (1) still where it was pressed. The mouse itself then reports nothing, as a
// phone has none.
//
// Makes the events, sensor and video parts of SDL available while it exists (SDL counts them).
// Main thread only.
class SdlInputBackend final : public InputBackend {
public:
    // width, height: [Unit: px] the window's size, reported as the screen size in the first frame.
    SdlInputBackend(int width, int height, bool emulateTouches);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void poll(int frame, double unscaledTime, RawInput& state) override;

    // Not owned; every applied action is recorded with its frame. nullptr stops recording.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // Relative mouse mode for mouse look: the cursor hides and stays put; motion still arrives.
    void setRelativeMouse(bool on);

    bool closeRequested() const { return closeRequested_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Sensor;
    void translate(const void* sdlEvent, std::vector<InputAction>& out);
    int freeFinger() const;
    // True when `a` must wait for the next frame: the release of a key or mouse button pressed
    // in this frame (or any later change of one already waiting), so that a quick tap is seen
    // held for at least one frame.
    bool holdsBack(const InputAction& a);
    void applyNow(int frame, const InputAction& a, RawInput& state);
    Vec2 pixel(int x, int y) const;

    RawInputBuilder builder_;
    InputRecorder* recorder_ = nullptr;
    int width_, height_;
    bool emulateTouches_;
    bool sizeReported_ = false;
    bool relativeMouse_ = false;
    bool closeRequested_ = false;
    int leftFinger_ = -1, rightFinger_ = -1;  // emulated fingers held by the mouse buttons
    Vec2 cursor_;
    std::map<int64_t, int> fingers_;  // SDL finger id -> our finger id, while down
    Vec2 motion_;
    float wheel_ = 0;
    Vec3 tilt_;
    std::unique_ptr<Sensor> sensor_;
    std::vector<InputAction> heldBack_;  // applied at the start of the next frame
    std::vector<int> pressedKeys_, pressedButtons_;  // pressed this frame (Key as int)
};

}  // namespace shadeon
