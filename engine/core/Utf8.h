#pragma once
// UTF-8 checks for text read from files and scripts, and for messages that quote it.
#include <cstddef>
#include <string>
#include <string_view>

namespace shadeon {

// Where the first byte that does not belong to a well-formed UTF-8 sequence lies (overlong
// forms, surrogates and values above U+10FFFF included), or npos when the text is valid.
std::size_t invalidUtf8At(std::string_view text);

// The longest start of the text of at most maxBytes bytes that does not end inside a character.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

// The text with every byte that is not part of valid UTF-8 written as \xHH, so a message can
// quote bad input without becoming bad itself.
std::string escapeInvalidUtf8(std::string_view text);

}  // namespace shadeon
