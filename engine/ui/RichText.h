#pragma once
#include <string_view>
#include <vector>

#include "math/Color.h"

namespace shadeon {

// One character of a text with the look its rich-text tags give it.
struct RichChar {
    char32_t codepoint = 0;
    Color color;
    bool bold = false;
};

// Decodes UTF-8 (a malformed byte reads as U+FFFD) and interprets the tags the scenes use:
// <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA> ... </color> (nested), <b> ... </b>, and
// <i> ... </i> (accepted, drawn upright). A closing tag with nothing open, an unknown colour
// or anything else in angle brackets, such as a half-typed tag, is shown as written.
std::vector<RichChar> parseRichText(std::string_view text, Color base);

// The same without tags: the characters as written.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace shadeon
