/*
 * Turns input actions into the lines of text that the parser in InputScript.cpp reads back.
 * InputRecorder::record stamps each action with its frame index and sends it to the stream, while
 * inputActionText does the wording by visiting the variant. The words and their order here must
 * match what the parser expects, so a change to one side needs the same change on the other.
 * Nothing is buffered beyond the stream itself, so failures show up through flush.
 */
#include "input/InputRecorder.h"

#include <ostream>
#include <type_traits>

#include <fmt/format.h>

namespace shadeon {
namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "moved";  // not an action; never recorded
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "moved";
}

// In double quotes: \" and \\ escaped, '#' and control bytes as \xHH.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // The unsigned copy matters for UTF-8: where char is signed, bytes from 0x80 up are
        // negative and would pass the test for below 0x20, so each would be escaped. A tab, 0x09,
        // becomes \x09, while the bytes of an accented letter go through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '#' || byte < 0x20 || byte == 0x7f) {
            out += fmt::format("\\x{:02x}", byte);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* upDown(bool down) { return down ? "down" : "up"; }

}  // namespace

std::string inputActionText(const InputAction& action) {
    return std::visit(
        [](const auto& a) -> std::string {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, KeyEvent>) {
                return fmt::format("key {} {}", keyName(a.key), upDown(a.down));
            } else if constexpr (std::is_same_v<A, MouseButtonEvent>) {
                return fmt::format("mouse {} {}", a.button, upDown(a.down));
            } else if constexpr (std::is_same_v<A, MouseMoveEvent>) {
                return fmt::format("mousemove {} {}", a.motion.x, a.motion.y);
            } else if constexpr (std::is_same_v<A, MousePositionEvent>) {
                return fmt::format("mousepos {} {}", a.position.x, a.position.y);
            } else if constexpr (std::is_same_v<A, MouseWheelEvent>) {
                return fmt::format("mousewheel {}", a.steps);
            } else if constexpr (std::is_same_v<A, AxisEvent>) {
                return fmt::format("axis {} {}", a.name, a.value);
            } else if constexpr (std::is_same_v<A, TouchEvent>) {
                return fmt::format("touch {} {} {} {}", a.finger, phaseName(a.phase), a.position.x, a.position.y);
            } else if constexpr (std::is_same_v<A, TiltEvent>) {
                return fmt::format("tilt {} {} {}", a.tilt.x, a.tilt.y, a.tilt.z);
            } else if constexpr (std::is_same_v<A, ScreenEvent>) {
                return fmt::format("screen {} {}", a.width, a.height);
            } else if constexpr (std::is_same_v<A, TextEvent>) {
                return "text " + quoted(a.text);
            } else if constexpr (std::is_same_v<A, UiAction>) {
                switch (a.kind) {
                    case UiAction::Kind::Click: return "click " + a.path;
                    case UiAction::Kind::Slider: return fmt::format("slider {} {}", a.path, a.value);
                    // With no text, the space after the path is left out too; the parser then sees
                    // a single argument and leaves the text empty.
                    case UiAction::Kind::Type: return a.text.empty() ? "type " + a.path : "type " + a.path + " " + a.text;
                }
                return "click " + a.path;
            } else {
                // The condition depends on A, so it fires only when the visitor is instantiated
                // for a variant alternative that no branch above handles. Adding an action type
                // without its wording therefore stops the build.
                static_assert(!sizeof(A), "unhandled input action");
            }
        },
        action);
}

void InputRecorder::record(int frame, const InputAction& action) { out_ << frame << ' ' << inputActionText(action) << '\n'; }

// Stream errors stick until cleared, so a false result can also come from an earlier record, not
// just from this flush.
bool InputRecorder::flush() {
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace shadeon
