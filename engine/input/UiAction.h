#pragma once
#include <string>

namespace shadeon {

// A user-interface gesture from an input script, handed on uninterpreted to the UI layer, which
// finds the element by path and acts on it.
struct UiAction {
    enum class Kind { Click, Slider, Type };
    Kind kind = Kind::Click;
    // Path of the UI element; never contains spaces.
    std::string path;
    // New slider value (Slider only).
    float value = 0;
    // Text typed into the element (Type only); may contain spaces, may be empty.
    std::string text;
    // 1-based script line, for messages.
    int line = 0;
};

}  // namespace shadeon
