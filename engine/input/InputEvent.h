#pragma once
#include <string>
#include <variant>

#include "input/Key.h"
#include "input/Touch.h"
#include "input/UiAction.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace shadeon {

// When a scripted event applies: from the start of the first frame whose index is at least
// `frame`, or (inSeconds) whose unscaled start time is at least `seconds`.
struct ScriptTime {
    bool inSeconds = false;
    // [Limit: >= 0]
    int frame = 0;
    // [Unit: s] [Limit: >= 0]
    double seconds = 0;

    // frameStartTime: [Unit: s] unscaled. A microsecond of slack absorbs rounding in the
    // caller's accumulated clock, so "0.5s" at 60 fps is frame 30 and not 31.
    bool isDue(int frameIndex, double frameStartTime) const {
        return inSeconds ? frameStartTime >= seconds - 1e-6 : frameIndex >= frame;
    }
};

struct KeyEvent { Key key = Key::A; bool down = true; };
struct MouseButtonEvent { int button = 0; bool down = true; };
// [Unit: px] Added to this frame's mouse motion only.
struct MouseMoveEvent { Vec2 motion; };
// [Unit: px] Cursor position, y up.
struct MousePositionEvent { Vec2 position; };
// [Unit: wheel steps] Added to this frame's wheel motion only.
struct MouseWheelEvent { float steps = 0; };
// Holds the named axis at `value` until set again.
struct AxisEvent { std::string name; float value = 0; };
// phase is Began, Moved, Ended or Canceled. position: [Unit: px] y up.
struct TouchEvent { int finger = 0; TouchPhase phase = TouchPhase::Began; Vec2 position; };
// [Unit: g]
struct TiltEvent { Vec3 tilt; };
// [Unit: px] [Limit: > 0]
struct ScreenEvent { int width = 0; int height = 0; };
// Text typed this frame (UTF-8), as a keyboard or on-screen keyboard delivers it.
struct TextEvent { std::string text; };

using InputAction = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, MousePositionEvent,
                                 MouseWheelEvent, AxisEvent, TouchEvent, TiltEvent, ScreenEvent,
                                 TextEvent, UiAction>;

// One line of an input script.
struct InputEvent {
    ScriptTime when;
    InputAction action;
    // 1-based line in the script file.
    int line = 0;
};

}  // namespace shadeon
