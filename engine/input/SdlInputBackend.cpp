/*
 * Drains SDL's event queue once per poll, turns each event into input actions and passes them to
 * the shared RawInputBuilder, which writes the frame's state. Key, button, touch, cursor, text and
 * resize actions are applied as their events arrive, while mouse motion and wheel steps are summed
 * and applied once after the queue is empty, followed by the tilt. The release of a key or button
 * pressed in the same frame is kept in a queue and goes first in the next poll. Actions reach the
 * builder and the optional recorder through one method, so both get the same sequence.
 */
#include "input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "input/InputRecorder.h"
#include "input/RawInput.h"

namespace shadeon {
namespace {

// Maps a physical key position to a Key, or to nullopt for keys without one, which translate then
// drops. The four range cases add the scancode's offset to the first Key of the range, so Key must
// list A to Z, Digit1 to Digit9, F1 to F12 and Keypad1 to Keypad9 without gaps and in that order.
// For example, SDL_SCANCODE_C is 2 past A and gives Key::A + 2.
std::optional<Key> keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
    // Both zeros need their own case, because SDL places 0 after 9 and not before 1.
    switch (s) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_GRAVE: return Key::Backquote;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
        case SDL_SCANCODE_KP_DIVIDE: return Key::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY: return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
        case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        default: return std::nullopt;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3.
std::optional<int> buttonOf(Uint8 b) {
    // Right and middle change places against SDL's order: SDL's 3 becomes 1 and its 2 becomes 2.
    // Side buttons give nullopt and are ignored.
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

// Used for both the init and the quit call, so SDL's per-subsystem counts stay balanced.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_VIDEO | SDL_INIT_SENSOR;

}  // namespace

// The first accelerometer, if the device has one.
struct SdlInputBackend::Sensor {
    SDL_Sensor* handle = nullptr;
    ~Sensor() {
        if (handle) SDL_SensorClose(handle);
    }
};

// Sizes below 1 are raised to 1, so the first reported screen size is never zero or negative.
SdlInputBackend::SdlInputBackend(int width, int height, bool emulateTouches)
    : width_(std::max(1, width)), height_(std::max(1, height)), emulateTouches_(emulateTouches) {
    // Fingers are reported as fingers only, and the mouse as the mouse only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_InitSubSystem(kSubsystems);
    sensor_ = std::make_unique<Sensor>();
    // Without an accelerometer the handle stays null and poll reports no tilt.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_->handle = SDL_SensorOpen(i);
            break;
        }
}

SdlInputBackend::~SdlInputBackend() {
    // Undo the mouse mode and close the sensor while their subsystems are still up; quitting them
    // has to come last.
    if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
    sensor_.reset();
    SDL_QuitSubSystem(kSubsystems);
}

void SdlInputBackend::setRelativeMouse(bool on) {
    if (on == relativeMouse_) return;
    relativeMouse_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

// Flips SDL's top-left pixel rows to bottom-left: at height 600, row 0 becomes 599 and row 599
// becomes 0.
Vec2 SdlInputBackend::pixel(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(height_ - 1 - y)};
}

// Finds the lowest id not held by a mouse button, a tracked SDL finger or a touch still down in
// the builder. With 0, 1 and 2 down, lifting 1 makes 1 the next id given out. The loop ends
// because only finitely many ids are in use.
int SdlInputBackend::freeFinger() const {
    for (int id = 0;; ++id) {
        bool used = id == leftFinger_ || id == rightFinger_;
        for (const auto& [sdl, ours] : fingers_) used = used || ours == id;
        if (!used && !builder_.fingerDown(id)) return id;
    }
}

void SdlInputBackend::poll(int frame, double unscaledTime, RawInput& state) {
    builder_.beginFrame(unscaledTime, state);
    // Clear these before the waiting actions run: a press remembered from the last frame would
    // hold its release back again.
    pressedKeys_.clear();
    pressedButtons_.clear();
    std::vector<InputAction> waiting;
    // Take the list out before walking it, because holdsBack searches and appends to heldBack_.
    // Left in place, each waiting action would find itself there and never be applied.
    waiting.swap(heldBack_);
    for (const InputAction& a : waiting) {
        if (!holdsBack(a)) applyNow(frame, a, state);
    }
    std::vector<InputAction> actions;
    // The size is queued ahead of the first event's actions, so it is applied before them.
    if (!sizeReported_) {
        actions.push_back(ScreenEvent{width_, height_});
        sizeReported_ = true;
    }
    motion_ = {};
    wheel_ = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        translate(&e, actions);
        // Apply as they come, so a finger's id is free again once its `ended` is applied.
        for (const InputAction& a : actions) {
            if (!holdsBack(a)) applyNow(frame, a, state);
        }
        actions.clear();
    }
    if (motion_.x != 0 || motion_.y != 0) actions.push_back(MouseMoveEvent{motion_});
    if (wheel_ != 0) actions.push_back(MouseWheelEvent{wheel_});
    // SDL gives acceleration in m/s², so dividing by standard gravity yields g: a reading of
    // 9.80665 becomes 1. An unchanged reading adds no action, which also keeps it out of a
    // recording.
    if (sensor_->handle) {
        float v[3] = {0, 0, 0};
        if (SDL_SensorGetData(sensor_->handle, v, 3) == 0) {
            const Vec3 tilt{v[0] / SDL_STANDARD_GRAVITY, v[1] / SDL_STANDARD_GRAVITY, v[2] / SDL_STANDARD_GRAVITY};
            if (tilt.x != tilt_.x || tilt.y != tilt_.y || tilt.z != tilt_.z) {
                tilt_ = tilt;
                actions.push_back(TiltEvent{tilt});
            }
        }
    }
    // What is left here is motion, wheel, tilt or the first screen size, none of which holdsBack
    // would delay.
    for (const InputAction& a : actions) applyNow(frame, a, state);
    builder_.endFrame(state);
}

// Down, up, down, up of one key in frame 5 applies the first down and queues the other three.
// Frame 6 applies up and down and queues the last up again, which frame 7 applies.
bool SdlInputBackend::holdsBack(const InputAction& a) {
    auto decide = [&](std::vector<int>& pressed, int id, bool down, auto sameId) {
        // Once one change of this key or button waits, later ones must queue behind it, or they
        // would overtake it.
        const bool waiting = std::any_of(heldBack_.begin(), heldBack_.end(), sameId);
        const bool pressedNow = std::find(pressed.begin(), pressed.end(), id) != pressed.end();
        if (waiting || (!down && pressedNow)) {
            heldBack_.push_back(a);
            return true;
        }
        // Only presses that are really applied count as pressed in this frame; a queued one is
        // noted when its turn comes.
        if (down) pressed.push_back(id);
        return false;
    };
    if (const auto* k = std::get_if<KeyEvent>(&a)) {
        return decide(pressedKeys_, static_cast<int>(k->key), k->down, [&](const InputAction& w) {
            const auto* o = std::get_if<KeyEvent>(&w);
            return o && o->key == k->key;
        });
    }
    if (const auto* b = std::get_if<MouseButtonEvent>(&a)) {
        return decide(pressedButtons_, b->button, b->down, [&](const InputAction& w) {
            const auto* o = std::get_if<MouseButtonEvent>(&w);
            return o && o->button == b->button;
        });
    }
    return false;
}

// Records the frame in which an action takes effect, not the one in which it arrived. A delayed
// release is therefore recorded a frame later, and a replay needs no holding back of its own.
void SdlInputBackend::applyNow(int frame, const InputAction& a, RawInput& state) {
    builder_.apply(a, state);
    if (recorder_) recorder_->record(frame, a);
}

// Appends the actions for one event to `out`. Motion and wheel only add to motion_ and wheel_,
// which poll reports after the queue is drained.
void SdlInputBackend::translate(const void* sdlEvent, std::vector<InputAction>& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0 &&
                       (e.window.data1 != width_ || e.window.data2 != height_)) {
                // The stored size changes at once, so positions in later events are converted with
                // the new one.
                width_ = e.window.data1;
                height_ = e.window.data2;
                out.push_back(ScreenEvent{width_, height_});
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so only real presses and releases become actions.
            if (e.key.repeat) break;
            if (const auto k = keyOf(e.key.keysym.scancode)) out.push_back(KeyEvent{*k, e.type == SDL_KEYDOWN});
            break;
        case SDL_TEXTINPUT:
            if (e.text.text[0] != '\0') out.push_back(TextEvent{e.text.text});
            break;
        case SDL_MOUSEMOTION: {
            // Skip mouse events that SDL synthesizes from touches; the finger events already
            // report them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 at = pixel(e.motion.x, e.motion.y);
            if (emulateTouches_) {
                // Only the left button's finger follows the mouse; the right button's stays where
                // it was pressed.
                if (leftFinger_ >= 0 && !relativeMouse_) out.push_back(TouchEvent{leftFinger_, TouchPhase::Moved, at});
                cursor_ = at;
                break;
            }
            // SDL's yrel grows downward, so it is negated to make upward motion positive.
            motion_ += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)};
            if (!relativeMouse_ && (at.x != cursor_.x || at.y != cursor_.y)) {
                cursor_ = at;
                out.push_back(MousePositionEvent{at});
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const auto button = buttonOf(e.button.button);
            if (!button) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // In relative mode the cursor stays put, so the last known position is used instead of
            // the event's.
            const Vec2 at = relativeMouse_ ? cursor_ : pixel(e.button.x, e.button.y);
            if (!emulateTouches_) {
                // Report a changed position before the button, so the press is applied with the
                // cursor already there.
                if (!relativeMouse_ && (at.x != cursor_.x || at.y != cursor_.y)) {
                    cursor_ = at;
                    out.push_back(MousePositionEvent{at});
                }
                out.push_back(MouseButtonEvent{*button, down});
                break;
            }
            cursor_ = at;
            // Ids go by order of pressing: a right button pressed alone gets finger 0, and a left
            // one pressed after it gets 1. The middle button has no finger.
            int* held = *button == 0 ? &leftFinger_ : *button == 1 ? &rightFinger_ : nullptr;
            if (!held) break;
            if (down && *held < 0) {
                *held = freeFinger();
                out.push_back(TouchEvent{*held, TouchPhase::Began, at});
            } else if (!down && *held >= 0) {
                out.push_back(TouchEvent{*held, TouchPhase::Ended, at});
                *held = -1;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || emulateTouches_) break;
            const float steps = static_cast<float>(e.wheel.y);
            // SDL negates the steps when the direction is flipped, so they are turned back: a
            // flipped -1 counts as +1.
            wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive as fractions of the window with y down: y 0.25 at height 600
            // becomes pixel 450.
            const Vec2 at{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
            auto it = fingers_.find(static_cast<int64_t>(e.tfinger.fingerId));
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a tracked finger counts as a move, so it keeps its id and the
                // touch is not restarted.
                if (it != fingers_.end()) {
                    out.push_back(TouchEvent{it->second, TouchPhase::Moved, at});
                    break;
                }
                const int id = freeFinger();
                fingers_[static_cast<int64_t>(e.tfinger.fingerId)] = id;
                out.push_back(TouchEvent{id, TouchPhase::Began, at});
            } else if (it != fingers_.end()) {
                // Motion or release of an untracked finger falls through without an action.
                if (e.type == SDL_FINGERMOTION) {
                    out.push_back(TouchEvent{it->second, TouchPhase::Moved, at});
                } else {
                    out.push_back(TouchEvent{it->second, TouchPhase::Ended, at});
                    fingers_.erase(it);
                }
            }
            break;
        }
        default: break;
    }
}

}  // namespace shadeon
