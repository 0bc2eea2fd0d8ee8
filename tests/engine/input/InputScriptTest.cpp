/*
 * Checks the parser of input scripts, where a line holds a time, an action and its arguments, and
 * # starts a comment. A bare whole number is a frame, and a number ending in s is a time in
 * seconds. The first test reads every kind of action once or more and checks the events in file
 * order; the second goes through refusals and their exact messages; the last loads from disk.
 * Errors are InputScriptError, with file name and line number at the front of the message for a
 * bad line.
 */
#include "input/InputScript.h"

#include <gtest/gtest.h>

namespace shadeon {
namespace {

TEST(InputScriptTest, ReadsEveryActionWithMultiWordNamesAndComments) {
    const auto script = InputScript::parse(R"(# a replay
0 key left shift down   # sprint
2.5s axis Mouse X -0.5
3 mouse 2 up
3 mousemove 4 -2.5
4 mousepos 10 20
4 mousewheel -1
5 touch 1 began 100 200
6 touch 1 ended 100 210
6 touch 1 began 5 5      # a finger may touch down again once it has lifted
7 tilt 0 -1 0.5
8 screen 1280 720

9 click Canvas/Start
10 slider Canvas/Volume 0.25
11 type Canvas/Name  Ann   of   Green Gables   # trailing comment
12 type Canvas/Name
)",
                                           "a.input");
    const auto& e = script.events();
    // The comment and the blank line give no events. Has to stop on a wrong count, since fixed
    // indices follow.
    ASSERT_EQ(e.size(), 15u);

    EXPECT_EQ(e[0].line, 2);
    EXPECT_FALSE(e[0].when.inSeconds);
    const auto& key = std::get<KeyEvent>(e[0].action);
    EXPECT_EQ(key.key, Key::LeftShift);
    EXPECT_TRUE(key.down);

    EXPECT_TRUE(e[1].when.inSeconds);
    EXPECT_DOUBLE_EQ(e[1].when.seconds, 2.5);
    // A name may contain spaces: the last word is the value and all words before it are the name.
    EXPECT_EQ(std::get<AxisEvent>(e[1].action).name, "Mouse X");
    EXPECT_FLOAT_EQ(std::get<AxisEvent>(e[1].action).value, -0.5f);

    EXPECT_EQ(std::get<MouseButtonEvent>(e[2].action).button, 2);
    EXPECT_FALSE(std::get<MouseButtonEvent>(e[2].action).down);
    EXPECT_EQ(std::get<MouseMoveEvent>(e[3].action).motion, (Vec2{4, -2.5f}));
    EXPECT_EQ(std::get<MousePositionEvent>(e[4].action).position, (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(std::get<MouseWheelEvent>(e[5].action).steps, -1);
    EXPECT_EQ(std::get<TouchEvent>(e[7].action).phase, TouchPhase::Ended);
    EXPECT_EQ(std::get<TouchEvent>(e[7].action).position, (Vec2{100, 210}));
    EXPECT_EQ(std::get<TiltEvent>(e[9].action).tilt, (Vec3{0, -1, 0.5f}));
    EXPECT_EQ(std::get<ScreenEvent>(e[10].action).width, 1280);

    const auto& click = std::get<UiAction>(e[11].action);
    EXPECT_EQ(click.kind, UiAction::Kind::Click);
    EXPECT_EQ(click.path, "Canvas/Start");
    EXPECT_EQ(click.line, 14);
    EXPECT_FLOAT_EQ(std::get<UiAction>(e[12].action).value, 0.25f);
    // The text is the rest of the line as written, inner spacing kept.
    EXPECT_EQ(std::get<UiAction>(e[13].action).text, "Ann   of   Green Gables");
    // Leaving out the text is allowed and means an empty one; leaving out the path as well is
    // refused in the next test.
    EXPECT_EQ(std::get<UiAction>(e[14].action).text, "");
}

TEST(InputScriptTest, RefusesBadLinesNamingFileAndLine) {
    // Some rules behind the rows: a fraction such as 2.5 is a bad time without the s, since frames
    // are whole. For a key, the last word must be down or up and the rest is the name, so the
    // unknown key is 'left shoft' as a whole. Fingers are followed one by one across lines: began
    // needs a lifted finger, the other phases need one that is down, and a finger's events may not
    // go back in time, as from frame 5 to 4.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"\n# comment\n7 jmp\n", "a.input:3: unknown action 'jmp'"},
        {"1 key space dwn", "a.input:1: expected 'down' or 'up'"},
        {"1 key space", "a.input:1: expected 'down' or 'up'"},
        {"1 key down", "a.input:1: expected 'key NAME down|up'"},
        {"1 key foo down", "a.input:1: unknown key 'foo'"},
        {"1 key left shoft down", "a.input:1: unknown key 'left shoft'"},
        {"2.x key a down", "a.input:1: bad time '2.x'"},
        {"2.5 key a down", "a.input:1: bad time '2.5'"},
        {"-1 key a down", "a.input:1: bad time '-1'"},
        {"xs key a down", "a.input:1: bad time 'xs'"},
        {"1s", "a.input:1: missing action"},
        {"1 mouse 3 down", "a.input:1: unknown mouse button '3'"},
        {"1 mouse 0", "a.input:1: expected 'mouse 0|1|2 down|up'"},
        {"1 mousemove 4", "a.input:1: expected 'mousemove DX DY'"},
        {"1 mousepos 1 y", "a.input:1: bad number 'y'"},
        {"1 axis 0.5", "a.input:1: expected 'axis NAME VALUE'"},
        {"1 axis Mouse X fast", "a.input:1: bad number 'fast'"},
        {"1 tilt 0 1", "a.input:1: expected 'tilt X Y Z'"},
        {"1 screen 0 600", "a.input:1: bad screen size '0'"},
        {"1 screen 800.5 600", "a.input:1: bad screen size '800.5'"},
        {"1 touch 0 tapped 1 1", "a.input:1: unknown touch phase 'tapped'"},
        {"1 touch -1 began 1 1", "a.input:1: bad finger '-1'"},
        {"1 touch 0 began 1", "a.input:1: expected 'touch FINGER began|moved|ended|canceled X Y'"},
        {"1 touch 0 began 1 1\n2 touch 0 began 2 2", "a.input:2: finger 0 is already down (since line 1)"},
        {"1 touch 0 moved 1 1", "a.input:1: finger 0 is not down"},
        {"1 touch 0 began 0 0\n2 touch 0 canceled 0 0\n3 touch 0 ended 0 0", "a.input:3: finger 0 is not down"},
        {"1 touch 0 began 0 0\n1 touch 1 moved 0 0", "a.input:2: finger 1 is not down"},
        {"5 touch 0 began 0 0\n4 touch 0 moved 1 1", "a.input:2: finger 0 event is due before the one on line 1"},
        {"1 click", "a.input:1: expected 'click PATH'"},
        {"1 click A B", "a.input:1: expected 'click PATH'"},
        {"1 slider Canvas/Volume", "a.input:1: expected 'slider PATH VALUE'"},
        {"1 type", "a.input:1: expected 'type PATH TEXT'"},
        {"1 key a down # fine\n2 key a sideways", "a.input:2: expected 'down' or 'up'"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::parse(c.text, "a.input");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            // Compares the characters of the two C strings, not their addresses.
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
}

TEST(InputScriptTest, LoadsFromFileAndNamesAMissingOne) {
    const std::string dir = SHADEON_SOURCE_DIR "/tests/engine/input/data/";
    const auto script = InputScript::load(dir + "walk.input");
    // The name is kept as it was passed, directory included, and messages use the same form.
    EXPECT_EQ(script.fileName(), dir + "walk.input");
    EXPECT_FALSE(script.events().empty());

    try {
        InputScript::load(dir + "missing.input");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const InputScriptError& e) {
        // There is no line number here, as nothing was read.
        EXPECT_EQ(std::string(e.what()), dir + "missing.input: cannot open file");
    }
}

}  // namespace
}  // namespace shadeon
