/*
 * Checks that recorded input can be read back: actions go through InputRecorder into a string
 * stream, and InputScript parses the result. Types, frames and the text form of each action must
 * agree with what was recorded. A second test gives the parser broken quoted text directly and
 * expects an error that knows its line.
 */
#include "input/InputRecorder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "input/InputScript.h"

namespace shadeon {
namespace {

// Every action survives being written and read back, to the bit: a recording replays exactly.
TEST(InputRecorderTest, WrittenActionsParseBackToTheSameAction) {
    // The values are picked to be hard to write: fractions with no exact binary form, very small
    // and large numbers, and text with quotes, a #, a backslash, a tab and outer spaces. The touch
    // events must stay in the order began, moved, canceled, because the parser refuses to move a
    // finger that is not down.
    const InputAction actions[] = {
        KeyEvent{Key::LeftShift, true},
        KeyEvent{Key::Keypad0, false},
        MouseButtonEvent{2, true},
        MouseMoveEvent{{0.1f, -3.0f}},
        MousePositionEvent{{1919.0f, 1e-7f}},
        MouseWheelEvent{-1.5f},
        AxisEvent{"Mouse X", 0.333333343f},
        TouchEvent{3, TouchPhase::Began, {812.37f, 0.0f}},
        TouchEvent{3, TouchPhase::Moved, {1e6f, 2.5e-3f}},
        TouchEvent{3, TouchPhase::Canceled, {1.0f, 2.0f}},
        TiltEvent{{-0.98765432f, 0.0f, 1.0f / 3.0f}},
        ScreenEvent{2400, 1080},
        TextEvent{" a \"quoted\" # \\ back\tslash é "},
        TextEvent{""},
    };
    std::ostringstream file;
    InputRecorder recorder(file);
    int frame = 0;
    // One frame per action, so that an event's frame equals its index when read back.
    for (const InputAction& a : actions) recorder.record(frame++, a);
    ASSERT_TRUE(recorder.flush());

    const InputScript script = InputScript::parse(file.str(), "rec.input");
    ASSERT_EQ(script.events().size(), std::size(actions)) << file.str();
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        const InputEvent& e = script.events()[i];
        SCOPED_TRACE(inputActionText(actions[i]));
        EXPECT_EQ(e.when.frame, static_cast<int>(i));
        EXPECT_EQ(e.action.index(), actions[i].index());
        // The same text again means the same values: numbers are written shortest-exact.
        EXPECT_EQ(inputActionText(e.action), inputActionText(actions[i]));
    }
    // Compared directly as well, since a loss in inputActionText itself would show on both sides
    // of the comparison above and go unnoticed.
    EXPECT_EQ(std::get<TextEvent>(script.events()[12].action).text, " a \"quoted\" # \\ back\tslash é ");
    EXPECT_EQ(std::get<TiltEvent>(script.events()[10].action).tilt.x, -0.98765432f);
    EXPECT_EQ(std::get<TouchEvent>(script.events()[7].action).position.x, 812.37f);
}

TEST(InputRecorderTest, MalformedTextLinesAreRefusedWithTheirLine) {
    // In turn: no quotes, no closing quote, a quote too early, an unknown escape, \x with one
    // digit, \x with letters that are not hex, and no text at all.
    for (const char* line : {"0 text abc", "0 text \"abc", "0 text \"a\"b\"", "0 text \"\\q\"", "0 text \"\\x4\"",
                             "0 text \"\\xzz\"", "0 text"}) {
        SCOPED_TRACE(line);
        try {
            (void)InputScript::parse(line, "t.input");
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), 1);
        }
    }
}

}  // namespace
}  // namespace shadeon
