/*
 * Maps keys to names and back through one table, where a name's position is its key's enum value.
 * Too many names would not compile, but too few would leave empty entries at the end, so a new key
 * needs its name added at the same position.
 */
#include "input/Key.h"

#include <array>

namespace shadeon {
namespace {

// Indexed by Key; the order must follow the enum.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "tab", "backspace", "delete", "insert", "home", "end", "page up",
    "page down", "caps lock",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "minus", "equals", "left bracket", "right bracket", "backslash", "semicolon", "quote",
    "backquote", "comma", "period", "slash",
    "keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6", "keypad 7",
    "keypad 8", "keypad 9",
    "keypad period", "keypad divide", "keypad multiply", "keypad minus", "keypad plus",
    "keypad enter",
};

// Folds A to Z only and ignores the locale, which is enough because the table's names are plain
// ASCII.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

// The index of the match is the key itself: "Left Shift" matches entry 48, after 26 letters, 10
// digits and 12 others.
std::optional<Key> keyFromName(std::string_view name) {
    // A linear scan is fine: names are looked up when scripts and configuration are read.
    for (int i = 0; i < kKeyCount; ++i)
        if (equalsIgnoringCase(kNames[static_cast<size_t>(i)], name)) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view keyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // A value outside the enum gives an empty name instead of reading past the table.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace shadeon
