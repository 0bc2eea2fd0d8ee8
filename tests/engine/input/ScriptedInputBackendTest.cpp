/*
 * Checks when ScriptedInputBackend applies the events of a parsed script and what device state
 * results. The fixture polls frame by frame into one RawInput, as a game loop would, and the tests
 * compare that state at chosen frames. Held keys and the cursor position carry over between polls,
 * while mouse motion belongs to a single frame. UI actions do not pass through the state; they are
 * fetched from the backend itself.
 */
#include "input/ScriptedInputBackend.h"

#include <gtest/gtest.h>

#include "input/RawInput.h"

namespace shadeon {
namespace {

// Drives a scripted backend the way the frame loop does: one poll per frame, the clock advanced
// by a float frame duration so start times carry the usual rounding.
class ScriptedBackendTest : public ::testing::Test {
protected:
    // May be called repeatedly in one test: the state, frame counter and clock are all reset,
    // since keys held by an earlier script would otherwise leak into the next.
    void start(std::string_view script, float fps = 60) {
        backend_.emplace(InputScript::parse(script, "t.input"));
        state_ = {};
        next_ = 0;
        time_ = 0;
        frameTime_ = 1.0f / fps;
    }

    // Polls every frame up to and including `frame`.
    const RawInput& stepTo(int frame) {
        for (; next_ <= frame; ++next_) {
            backend_->poll(next_, time_, state_);
            // Advanced after the poll, so frame 0 is polled at time 0 and frame n at the sum of n
            // float durations.
            time_ += frameTime_;
        }
        return state_;
    }

    std::optional<ScriptedInputBackend> backend_;
    RawInput state_;
    int next_ = 0;
    double time_ = 0;
    float frameTime_ = 0;
};

TEST_F(ScriptedBackendTest, EventsApplyFromTheirFrameOrTheirSecond) {
    for (const float fps : {60.0f, 50.0f, 30.0f}) {  // 1/50 s rounds down as a float
        SCOPED_TRACE(fps);
        start("0.5s key a down\n29 key b down\n2s key c down\n", fps);
        const int halfSecond = static_cast<int>(fps / 2);
        stepTo(halfSecond - 1);
        EXPECT_FALSE(state_.key(Key::A));
        // At 60 fps the frame before the half second is 29, where b has just gone down; at 50 and
        // 30 fps it is 24 and 14, too early for it.
        EXPECT_EQ(state_.key(Key::B), halfSecond - 1 >= 29);
        stepTo(halfSecond);
        EXPECT_TRUE(state_.key(Key::A));
        stepTo(2 * static_cast<int>(fps) - 1);
        EXPECT_FALSE(state_.key(Key::C));
        stepTo(2 * static_cast<int>(fps));
        EXPECT_TRUE(state_.key(Key::C));
        EXPECT_TRUE(backend_->finished());
    }
}

// The event for frame 10 is written first but must not hold back those for frames 3 and 5. Within
// frame 3 the later line wins: Speed ends at 2, and c, pressed and then released, ends up.
TEST_F(ScriptedBackendTest, EventsNeedNotBeSortedAndOneFrameAppliesInFileOrder) {
    start("10 key a down\n5 key b down\n3 axis Speed 1\n3 axis Speed 2\n3 key c down\n3 key c up\n");
    stepTo(5);
    EXPECT_TRUE(state_.key(Key::B));
    EXPECT_FALSE(state_.key(Key::A));
    EXPECT_FALSE(state_.key(Key::C));
    EXPECT_FLOAT_EQ(state_.axisOverrides.at("Speed"), 2);
    EXPECT_FALSE(backend_->finished());
    stepTo(10);
    EXPECT_TRUE(state_.key(Key::A));
    EXPECT_TRUE(state_.key(Key::B)) << "held keys stay held";
}

TEST_F(ScriptedBackendTest, FrameAndSecondTimesDueTogetherApplyInFileOrder) {
    // 0.05 s at 60 fps is frame 3: both pairs fall due at once, each in the order written.
    start("3 key a up\n0.05s key b down\n0.05s key a down\n3 key b up\n9 key c down\n0.2s key c up\n");
    // Applying all frame-timed events before the second-timed ones would leave b down, and the
    // reverse order would leave a up, so the two checks at frame 3 together rule out both.
    stepTo(2);
    EXPECT_FALSE(state_.key(Key::A));
    stepTo(3);
    EXPECT_TRUE(state_.key(Key::A));
    EXPECT_FALSE(state_.key(Key::B));
    stepTo(11);
    EXPECT_TRUE(state_.key(Key::C));
    EXPECT_FALSE(backend_->finished());
    stepTo(12);  // 0.2 s
    EXPECT_FALSE(state_.key(Key::C));
    EXPECT_TRUE(backend_->finished());
}

// Motion and wheel steps due in one frame are summed: (3, 4) + (1, -1) = (4, 3) and 1 + 2 = 3.
// They drop to zero in the next poll, while the cursor position is separate state that mousepos
// sets.
TEST_F(ScriptedBackendTest, MouseMotionLastsOneFrameAndAddsUp) {
    start("2 mousemove 3 4\n2 mousemove 1 -1\n2 mousewheel 1\n2 mousewheel 2\n4 mousepos 50 60\n");
    EXPECT_EQ(stepTo(1).mouseMotion, (Vec2{0, 0}));
    EXPECT_EQ(stepTo(2).mouseMotion, (Vec2{4, 3}));
    EXPECT_FLOAT_EQ(state_.mouseWheel, 3);
    EXPECT_EQ(state_.mousePosition, (Vec2{0, 0})) << "motion does not move the cursor";
    EXPECT_EQ(stepTo(3).mouseMotion, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(state_.mouseWheel, 0);
    EXPECT_EQ(stepTo(4).mousePosition, (Vec2{50, 60}));
    EXPECT_EQ(state_.mouseMotion, (Vec2{0, 0})) << "placing the cursor is not motion";
}

TEST_F(ScriptedBackendTest, TouchGoesThroughItsPhasesAndIsGoneAfterEnding) {
    start(R"(1 touch 0 began 100 200
3 touch 0 moved 110 190
3 touch 0 moved 120 195
5 touch 0 ended 121 195
)");
    // In frame 3 the finger moves twice, and the delta spans the whole frame: from (100, 200) to
    // (120, 195) is (20, -5). Frames without an event for the finger turn it Stationary with no
    // delta.
    const struct {
        int frame;
        TouchPhase phase;
        Vec2 position;
        Vec2 delta;
    } expected[] = {
        {1, TouchPhase::Began, {100, 200}, {0, 0}},       {2, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {3, TouchPhase::Moved, {120, 195}, {20, -5}},     {4, TouchPhase::Stationary, {120, 195}, {0, 0}},
        {5, TouchPhase::Ended, {121, 195}, {1, 0}},
    };
    EXPECT_TRUE(stepTo(0).touches.empty());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.frame);
        const auto& touches = stepTo(e.frame).touches;
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].fingerId, 0);
        EXPECT_EQ(touches[0].phase, e.phase);
        EXPECT_EQ(touches[0].position, e.position);
        EXPECT_EQ(touches[0].deltaPosition, e.delta);
        EXPECT_EQ(touches[0].tapCount, 1);
        // The first frame of a touch has no earlier one to measure from, so its deltaTime is 0;
        // afterwards it is the frame's duration.
        if (e.phase == TouchPhase::Began) EXPECT_FLOAT_EQ(touches[0].deltaTime, 0);
        else EXPECT_NEAR(touches[0].deltaTime, 1.0f / 60, 1e-6);
    }
    // The ended touch was still listed in frame 5, with its last position and delta, and is
    // dropped by the following poll.
    EXPECT_TRUE(stepTo(6).touches.empty());
}

TEST_F(ScriptedBackendTest, TouchesAreListedInTheOrderFingersBeganWhateverTheirIds) {
    start(R"(1 touch 3 began 0 0
1 touch 3 moved 5 6   # in its first frame a touch has no motion yet
2 touch 1 began 0 0
3 touch 3 canceled 0 0
4 touch 3 began 9 9
)");
    auto ids = [](const RawInput& s) {
        std::vector<int> v;
        for (const Touch& t : s.touches) v.push_back(t.fingerId);
        return v;
    };
    stepTo(1);
    ASSERT_EQ(state_.touches.size(), 1u);
    // The move in the same frame updates the position but leaves the phase at Began and the delta
    // at zero.
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(state_.touches[0].position, (Vec2{5, 6}));
    EXPECT_EQ(state_.touches[0].deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(ids(stepTo(2)), (std::vector<int>{3, 1}));
    EXPECT_EQ(ids(stepTo(3)), (std::vector<int>{3, 1}));
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Canceled);
    // The canceled finger left the list after frame 3, so when the same id begins again it joins
    // at the end, behind finger 1.
    EXPECT_EQ(ids(stepTo(4)), (std::vector<int>{1, 3}));
    EXPECT_EQ(state_.touches[1].phase, TouchPhase::Began);
}

// Taking the actions empties the list, so a second call in the same frame gets nothing. Each
// action carries the script line it came from, and typed text keeps its inner spaces.
TEST_F(ScriptedBackendTest, UiActionsAreHandedOverOnceInTheFrameTheyBecomeDue) {
    start("1 click Canvas/Start\n1 slider Canvas/Volume 0.5\n3 type Canvas/Name Ann Lee\n5 click Canvas/Quit\n");
    stepTo(1);
    const auto due = backend_->takeUiActions();
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, UiAction::Kind::Click);
    EXPECT_EQ(due[0].path, "Canvas/Start");
    EXPECT_EQ(due[0].line, 1);
    EXPECT_EQ(due[1].kind, UiAction::Kind::Slider);
    EXPECT_FLOAT_EQ(due[1].value, 0.5f);
    EXPECT_TRUE(backend_->takeUiActions().empty());

    stepTo(3);
    const auto typed = backend_->takeUiActions();
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].kind, UiAction::Kind::Type);
    EXPECT_EQ(typed[0].text, "Ann Lee");

    stepTo(5);  // frame 5's click is left untaken...
    stepTo(6);  // ...and the next poll drops it
    EXPECT_TRUE(backend_->takeUiActions().empty());
}

}  // namespace
}  // namespace shadeon
