/*
 * Saves the display text at start, then rewrites the display with a growing prefix of that copy
 * until the full text is back and the position rewound.
 */
#include "horror/basic.h"
#include "core/SceneObject.h"
#include "core/Time.h"

#include <algorithm>
#include <string_view>

namespace shadeon::game {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int codePoints(std::string_view s) {
    // In valid UTF-8 each character has exactly one byte that is not a continuation byte.
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !continuationByte(c); }));
}

// The first `count` code points of `s`, never ending inside a character.
std::string_view leading(std::string_view s, int count) {
    std::size_t end = 0;
    // Breaks on the lead byte after the last wanted character: with count 1 and two three-byte
    // characters, the cut is at byte 3.
    for (int seen = 0; end < s.size(); ++end)
        if (!continuationByte(s[end]) && seen++ == count) break;
    return s.substr(0, end);
}

}  // namespace

void basic::onStart() {
    isActive = true;
    timer = 0;
    charsPerSecond = std::max(0.05f, charsPerSecond);
    myText = object().getComponent<shadeon::UiText>();
    words = myText ? myText->text() : std::string();
    length_ = codePoints(words);
    if (myText) myText->setText("");
    if (length_ == 0) isActive = false;
}

void basic::onFrame() {
    if (!isActive) return;
    timer += time().frameTime();
    if (timer < charsPerSecond) return;
    // Drops any excess time, so a long frame is not made up for later.
    timer = 0;
    ++currentPos;
    if (myText) myText->setText(std::string(leading(words, currentPos)));
    if (currentPos >= length_) OnFinish();
}

void basic::OnFinish() {
    timer = 0;
    currentPos = 0;
    isActive = false;
    if (myText) myText->setText(words);
}

}  // namespace shadeon::game
