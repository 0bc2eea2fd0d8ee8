#pragma once
#include <optional>
#include <string_view>

namespace shadeon {

// A keyboard key, named by its place on the keyboard rather than by the character it types.
// Names (see keyName) are lower-case words: "a", "1", "space", "left shift", "up", "f1".
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown, CapsLock,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote, Comma, Period,
    Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
};

// Number of Key values; keys index arrays of this size.
inline constexpr int kKeyCount = static_cast<int>(Key::KeypadEnter) + 1;

// Mouse buttons are numbered 0 (left), 1 (right), 2 (middle). [Limit: 0 <= button < kMouseButtonCount]
inline constexpr int kMouseButtonCount = 3;

// The key with this name, or nothing. Case-insensitive; words are separated by one space
// ("left shift", "page up", "keypad 0").
std::optional<Key> keyFromName(std::string_view name);

// The lower-case name of a key; keyFromName(keyName(k)) == k.
std::string_view keyName(Key key);

}  // namespace shadeon
