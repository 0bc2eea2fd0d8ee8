#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "input/Key.h"

namespace shadeon {

// An input configuration that cannot be read or is invalid. what() names the file and the field:
// "config/input.json: axes[2].positive: unknown key 'foo'".
class InputConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One source of a named axis. Several entries may share a name; the axis then reads the entry
// with the largest magnitude.
struct AxisConfig {
    enum class Kind { Keys, Mouse };
    // Which mouse motion a Mouse axis follows.
    enum class Motion { X, Y, Wheel };

    std::string name;
    Kind kind = Kind::Keys;

    // Keys axis: the positive and negative keys and their alternatives; at least one is set.
    std::optional<Key> positive, negative, altPositive, altNegative;
    // Mouse axis: the motion followed.
    Motion motion = Motion::X;

    // Keys axis: [Unit: 1/s] [Limit: >= 0] rate at which the value falls back to 0 when no key
    // of the axis is held (0 holds the value).
    float gravity = 0;
    // Keys axis: [Unit: 1/s] [Limit: > 0] rate at which the value rises towards -1 or 1.
    // Mouse axis: [Limit: > 0] multiplier of the motion (pixels or wheel steps) this frame.
    float sensitivity = 1;
    // [Limit: 0 <= deadZone < 1] Values of smaller magnitude read as 0.
    float deadZone = 0;
    // Keys axis: pressing the opposite direction jumps the value to 0 before it rises.
    bool snap = false;
    // Negates the value.
    bool invert = false;
};

// A named button, held while any of its keys or mouse buttons is held. Several entries may share
// a name; the button is then held while any entry is.
struct ButtonConfig {
    std::string name;
    std::vector<Key> keys;
    // [Limit: 0 <= button < kMouseButtonCount]
    std::vector<int> mouseButtons;
};

// The named axes and buttons scripts query, read from JSON:
//
//   { "axes": [ { "name": "Horizontal", "kind": "keys", "negative": "a", "positive": "d",
//                 "altNegative": "left", "altPositive": "right",
//                 "gravity": 3, "sensitivity": 3, "deadZone": 0.001, "snap": true, "invert": false },
//               { "name": "Mouse X", "kind": "mouse", "motion": "x", "sensitivity": 0.1 } ],
//     "buttons": [ { "name": "Fire1", "keys": ["left ctrl"], "mouseButtons": [0] } ] }
//
// "gravity" and "sensitivity" are required for keys axes; a mouse axis takes "motion" ("x", "y"
// or "wheel") and an optional "sensitivity" (default 1). Unknown fields are errors.
struct InputConfig {
    std::vector<AxisConfig> axes;
    std::vector<ButtonConfig> buttons;

    // Throws InputConfigError naming fileName and the field.
    static InputConfig parse(std::string_view text, std::string_view fileName);
    // Throws InputConfigError, also when the file cannot be read.
    static InputConfig load(const std::filesystem::path& path);
};

}  // namespace shadeon
