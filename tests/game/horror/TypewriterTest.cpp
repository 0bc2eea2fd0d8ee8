// basic: the typewriter's pace, whole UTF-8 characters, the finish and the restart.
#include <string>
#include <utility>
#include <vector>

#include "FxFixture.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/basic.h"
#include "ui/UiText.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Checks how basic types out the words of a UiText as frames pass. typewriter() builds a note with
// its words and interval, typed() steps the world and records the visible text after every frame,
// and the tests compare that record with the expected pace. The text pointer follows the newest
// note, so typed() reads only the one built last.
class TypewriterTest : public FxTest {
protected:
    basic& typewriter(const std::string& words, float interval) {
        SceneObject& o = world.createObject("Note");
        text = &o.addComponent<shadeon::UiText>();
        text->setText(words);
        basic& b = o.addComponent<basic>();
        // Despite its name the field holds seconds per character: 0.05 with frames of 0.05 s shows
        // one more character each frame.
        b.charsPerSecond = interval;
        return b;
    }
    // The text after each of `n` frames.
    std::vector<std::string> typed(int n, double frameSeconds) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            world.step(frameSeconds);
            out.push_back(text->text());
        }
        return out;
    }
    shadeon::UiText* text = nullptr;
};

TEST_F(TypewriterTest, TypesOneWholeCharacterPerInterval) {
    struct Case {
        const char* what;
        std::string words;
        float interval;
        double frame;
        std::vector<std::pair<int, std::string>> runs;  // for so many frames, the text shows ...
    };
    // In the first row a character takes 1/16 s, or two frames of 1/32 s: frame 1 shows nothing,
    // frames 2 and 3 "a", frames 4 and 5 "ab". In the slow row one 0.3 s frame spans six intervals
    // yet adds a single character.
    const Case cases[] = {
        {"ascii, two frames per character", "abc", 1.0f / 16, 1.0 / 32, {{1, ""}, {2, "a"}, {2, "ab"}, {2, "abc"}}},
        {"chinese: three bytes per character", "你好世界", 1.0f / 16, 1.0 / 64,
         {{3, ""}, {4, "你"}, {4, "你好"}, {4, "你好世"}, {2, "你好世界"}}},
        {"mixed widths", "aé你😀b", 0.05f, 0.05, {{1, "a"}, {1, "aé"}, {1, "aé你"}, {1, "aé你😀"}, {2, "aé你😀b"}}},
        {"interval raised to 0.05 s", "xyz", 0.01f, 0.025, {{1, ""}, {2, "x"}, {2, "xy"}, {1, "xyz"}}},
        {"slow frames: at most one character per frame", "xyz", 0.05f, 0.3, {{1, "x"}, {1, "xy"}, {2, "xyz"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        basic& b = typewriter(c.words, c.interval);
        int frame = 0;
        for (const auto& [count, shown] : c.runs)
            for (const std::string& got : typed(count, c.frame)) EXPECT_EQ(got, shown) << "after frame " << ++frame;
        EXPECT_FALSE(b.typing()) << "finished";
        EXPECT_GE(b.charsPerSecond, 0.05f);
        world.destroyNow(b.object());
    }
}

TEST_F(TypewriterTest, OneCharacterIsCompleteAfterTheFirstIntervalAndStops) {
    basic& b = typewriter("鬼", 0.125f);
    // 0.125 s is eight frames of 1/64 s, so got[6] is the last empty frame and got[7] the first
    // with the character.
    std::vector<std::string> got = typed(8, 1.0 / 64);
    EXPECT_EQ(got[6], "");
    EXPECT_EQ(got[7], "鬼");
    EXPECT_FALSE(b.typing());
    EXPECT_EQ(b.shown(), 0) << "OnFinish rewinds";
    // The rewound position must not start the typing again by itself.
    got = typed(20, 1.0 / 64);
    EXPECT_EQ(got.back(), "鬼");

    // StartEffect types it again from the first character.
    text->setText("");
    // The character comes back although the label was just emptied, so basic types from its own
    // copy of the words.
    b.StartEffect();
    got = typed(8, 1.0 / 64);
    EXPECT_EQ(got[6], "");
    EXPECT_EQ(got[7], "鬼");
}

TEST_F(TypewriterTest, StoppedTimeTypesNothingAndAnEmptyTextHasNothingToType) {
    world.time().setScale(0);
    basic& b = typewriter("abc", 0.05f);
    EXPECT_EQ(typed(30, 0.1).back(), "");
    EXPECT_TRUE(b.typing());
    world.time().setScale(1);
    // The three seconds spent at scale 0 leave no backlog: the first running frame types one
    // character.
    EXPECT_EQ(typed(1, 0.1).back(), "a");

    basic& empty = typewriter("", 0.05f);
    EXPECT_EQ(typed(5, 0.1).back(), "");
    EXPECT_FALSE(empty.typing());
    EXPECT_EQ(empty.shown(), 0);
}

}  // namespace
}  // namespace horrortest
