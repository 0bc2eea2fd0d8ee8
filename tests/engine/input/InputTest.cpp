/*
 * Checks how Input turns per-frame device state into named axes, buttons, keys, touches and a
 * screen size. The fixture pairs an Input with a backend that plays a text script; stepTo runs
 * beginFrame for the frames up to the one asked for, and the queries then read the state of the
 * latest frame. Because frames run forward, a test asks for them in rising order. The two tests at
 * the end build their own Input, one with no backend at all and one replaying a walk from a data
 * file.
 */
#include "input/Input.h"

#include <memory>

#include <gtest/gtest.h>

#include "input/ScriptedInputBackend.h"

namespace shadeon {
namespace {

constexpr float kFrameTime = 1.0f / 60;

// An Input fed by a script at 60 fps, with its error messages captured.
class InputTest : public ::testing::Test {
protected:
    // Ownership stays with the fixture: the Input gets a plain pointer to the backend, so backend_
    // has to stay alive while frames run. Messages go to errors_, which lets a test assert both
    // that a problem was reported and that nothing was.
    void start(InputConfig config, std::string_view script) {
        input_ = std::make_unique<Input>(std::move(config));
        backend_ = std::make_unique<ScriptedInputBackend>(InputScript::parse(script, "t.input"));
        input_->setBackend(backend_.get());
        input_->setErrorSink([this](const std::string& m) { errors_.push_back(m); });
    }
    // Uses the real configuration file, so the names and rates the tests expect, such as
    // "Horizontal", "Jump" and "Fire1", depend on its contents.
    void start(std::string_view script) { start(InputConfig::load(SHADEON_SOURCE_DIR "/config/input.json"), script); }

    // Runs every frame up to and including `frame`.
    Input& stepTo(int frame) {
        // The time is multiplied out from the frame number rather than summed, so rounding does
        // not build up. Frame 0 gets a delta of 0, since no time has passed before it.
        for (; next_ <= frame; ++next_) input_->beginFrame(next_, next_ * double(kFrameTime), next_ ? kFrameTime : 0);
        return *input_;
    }

    std::unique_ptr<Input> input_;
    std::unique_ptr<ScriptedInputBackend> backend_;
    std::vector<std::string> errors_;
    int next_ = 0;
};

// Both axes climb alike; they part when the direction reverses. At frame 13 both stand at 0.4: the
// snapping one restarts from 0 and reads -0.05, while the other goes on from where it was and
// reads 0.35. By frame 40 the latter has taken 28 steps of 0.05, from 0.4 down to -1.
TEST_F(InputTest, KeysAxisRisesFallsAndSnapsOnReversal) {
    // Two axes on the same keys, one snapping; both move 3 units/s, 0.05 a frame.
    const auto config = InputConfig::parse(R"({"axes": [
        {"name": "Snap", "kind": "keys", "negative": "a", "positive": "d", "gravity": 3, "sensitivity": 3, "snap": true},
        {"name": "Glide", "kind": "keys", "negative": "a", "positive": "d", "gravity": 3, "sensitivity": 3}]})",
                                           "c.json");
    start(config, R"(1 key d down
11 key d up
13 key a down
61 key d down   # both held: no direction, falls back
)");
    // Rows must stay in rising frame order, because stepTo cannot go back. With both keys held
    // from frame 61 the raw direction is 0 and gravity pulls the value from -1 towards 0, where it
    // stops instead of overshooting.
    const struct {
        int frame;
        float snap, glide, raw;
    } expected[] = {
        {0, 0, 0, 0},          {1, 0.05f, 0.05f, 1},   {10, 0.5f, 0.5f, 1},    {11, 0.45f, 0.45f, 0},
        {12, 0.4f, 0.4f, 0},   {13, -0.05f, 0.35f, -1}, {14, -0.1f, 0.3f, -1}, {40, -1, -1, -1},
        {60, -1, -1, -1},      {61, -0.95f, -0.95f, 0}, {100, 0, 0, 0},
    };
    for (const auto& e : expected) {
        stepTo(e.frame);
        // The smoothed value is a sum of many float steps and needs a tolerance; the raw one is
        // exactly -1, 0 or 1.
        EXPECT_NEAR(input_->axis("Snap"), e.snap, 1e-4) << "frame " << e.frame;
        EXPECT_NEAR(input_->axis("Glide"), e.glide, 1e-4) << "frame " << e.frame;
        EXPECT_EQ(input_->axisRaw("Snap"), e.raw) << "frame " << e.frame;
    }
    EXPECT_TRUE(errors_.empty());
}

// The dead zone is applied to axis() but not to axisRaw(), while inversion shows in both. Pitch
// grows by 0.05 a frame, so it first passes its zone of 0.12 in frame 3, at 0.15, and then reads
// the full -0.15 rather than the part beyond the zone.
TEST_F(InputTest, DeadZoneAndInvertShapeTheReading) {
    const auto config = InputConfig::parse(R"({"axes": [
        {"name": "Pitch", "kind": "keys", "positive": "w", "gravity": 3, "sensitivity": 3, "deadZone": 0.12, "invert": true},
        {"name": "Look", "kind": "mouse", "motion": "y", "sensitivity": 0.5, "deadZone": 0.2, "invert": true}]})",
                                           "c.json");
    start(config, "1 key w down\n1 mousemove 0 0.3\n2 mousemove 0 4\n");
    stepTo(1);
    EXPECT_EQ(input_->axis("Pitch"), 0) << "0.05 is inside the dead zone";
    EXPECT_EQ(input_->axisRaw("Pitch"), -1);
    EXPECT_EQ(input_->axis("Look"), 0) << "0.15 is inside the dead zone";
    EXPECT_NEAR(input_->axisRaw("Look"), -0.15f, 1e-6);
    stepTo(2);
    EXPECT_NEAR(input_->axis("Pitch"), 0, 1e-6);
    // 4 pixels at a sensitivity of 0.5 give 2, well outside the zone of 0.2, and inversion makes
    // it -2.
    EXPECT_NEAR(input_->axis("Look"), -2, 1e-6);
    stepTo(3);
    EXPECT_NEAR(input_->axis("Pitch"), -0.15f, 1e-5);
    // A mouse axis has no ramp: without motion in this frame it is back at 0 at once.
    EXPECT_EQ(input_->axis("Look"), 0);
}

// Two configured axes share the name "Horizontal", and the reading with the larger magnitude wins,
// whatever its sign. They are neither added nor ranked by their order.
TEST_F(InputTest, SharedNameTakesTheStrongestOfArrowsAndLetters) {
    start(R"(1 key right down
11 key a down
13 key right up
1s key a up
)");
    stepTo(10);
    EXPECT_NEAR(input_->axis("Horizontal"), 0.5f, 1e-4);
    EXPECT_EQ(input_->axisRaw("Horizontal"), 1);
    stepTo(12);  // arrows at 0.6, letters at -0.1
    EXPECT_NEAR(input_->axis("Horizontal"), 0.6f, 1e-4);
    stepTo(20);  // arrows fell to 0.2, letters rose to -0.5
    EXPECT_NEAR(input_->axis("Horizontal"), -0.5f, 1e-4);
    EXPECT_EQ(input_->axisRaw("Horizontal"), -1);
    EXPECT_EQ(input_->axis("Vertical"), 0);
    // The letter key went up at 1s, which is frame 60, so by now its axis has had 30 frames to
    // fall back from -1.
    stepTo(90);
    EXPECT_EQ(input_->axis("Horizontal"), 0);
    EXPECT_TRUE(errors_.empty());
}

// Motion events of one frame are added before scaling: 30 + 10 = 40 pixels at 0.1 give 4, and -20
// gives -2. mouseDelta() keeps the unscaled pixels, and all of it is gone in the next frame.
TEST_F(InputTest, MouseAxesScaleThisFrameMotion) {
    start("5 mousemove 30 -20\n5 mousemove 10 0\n");
    stepTo(5);
    EXPECT_NEAR(input_->axis("Mouse X"), 4, 1e-5);
    EXPECT_NEAR(input_->axisRaw("Mouse Y"), -2, 1e-5);
    EXPECT_EQ(input_->mouseDelta(), (Vec2{40, -20}));
    stepTo(6);
    EXPECT_EQ(input_->axis("Mouse X"), 0);
    EXPECT_EQ(input_->mouseDelta(), (Vec2{0, 0}));
}

TEST_F(InputTest, ButtonsAndKeysReportEdgesOnlyInTheFrameTheyChange) {
    start(R"(2 key space down
5 key space up
10 key left ctrl down
11 mouse 0 down
12 key left ctrl up   # still held by the mouse button
13 mouse 0 up
)");
    // Checks each frame from 0 to 14, so an edge that came early, late or lasted a second frame
    // would fail.
    for (int frame = 0; frame <= 14; ++frame) {
        SCOPED_TRACE(frame);
        stepTo(frame);
        EXPECT_EQ(input_->button("Jump"), frame >= 2 && frame < 5);
        EXPECT_EQ(input_->buttonDown("Jump"), frame == 2);
        EXPECT_EQ(input_->buttonUp("Jump"), frame == 5);
        EXPECT_EQ(input_->key(Key::Space), frame >= 2 && frame < 5);
        EXPECT_EQ(input_->keyDown(Key::Space), frame == 2);
        EXPECT_EQ(input_->keyUp(Key::Space), frame == 5);
        // Fire1 is one button however many of its bindings are held.
        EXPECT_EQ(input_->button("Fire1"), frame >= 10 && frame < 13);
        // The mouse button goes down in frame 11 while ctrl already holds Fire1, so
        // mouseButtonDown(0) reports an edge there but the named button does not. The release
        // likewise waits for the last held binding, in frame 13.
        EXPECT_EQ(input_->buttonDown("Fire1"), frame == 10);
        EXPECT_EQ(input_->buttonUp("Fire1"), frame == 13);
        EXPECT_EQ(input_->mouseButtonDown(0), frame == 11);
        EXPECT_EQ(input_->mouseButtonUp(0), frame == 13);
        EXPECT_FALSE(input_->button("Crouch"));
    }
    // Asking for a button that was not pressed, or for a negative number, reads as not held.
    EXPECT_FALSE(input_->mouseButton(3));
    EXPECT_FALSE(input_->mouseButton(-1));
}

// An override is returned as it is by both axis() and axisRaw(), without ramping, and stays in
// force in later frames that do not mention it.
TEST_F(InputTest, AxisOverrideReplacesTheConfiguredAxisUntilSetAgain) {
    start(R"(1 key d down
3 axis Horizontal 0.25
3 axis Lean -1     # needs no configured axis
6 axis Horizontal 0
)");
    stepTo(2);
    EXPECT_NEAR(input_->axis("Horizontal"), 0.1f, 1e-5);
    stepTo(3);
    EXPECT_EQ(input_->axis("Horizontal"), 0.25f);
    EXPECT_EQ(input_->axisRaw("Horizontal"), 0.25f);
    EXPECT_EQ(input_->axis("Lean"), -1);
    stepTo(5);
    EXPECT_EQ(input_->axis("Horizontal"), 0.25f);
    stepTo(6);
    // The d key is still down here, so a reading of 0 shows that an override of 0 is a value like
    // any other and does not hand the axis back to the keys.
    EXPECT_EQ(input_->axis("Horizontal"), 0);
    EXPECT_EQ(input_->axisRaw("Horizontal"), 0);
    EXPECT_TRUE(errors_.empty());
}

// Space is held, so "jump" would read true if names ignored case. The twelve queries produce two
// messages: axis() and axisRaw() share one report per name, and so do button() and buttonDown().
TEST_F(InputTest, UnknownNamesReadAsNothingAndAreReportedOnce) {
    start("1 key space down\n");
    stepTo(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input_->axis("Strafe"), 0);
        EXPECT_EQ(input_->axisRaw("Strafe"), 0);
        EXPECT_FALSE(input_->button("jump"));
        EXPECT_FALSE(input_->buttonDown("jump"));
    }
    EXPECT_EQ(errors_, (std::vector<std::string>{"Input axis 'Strafe' is not set up",
                                                 "Input button 'jump' is not set up"}));
}

TEST_F(InputTest, PassesDeviceStateThrough) {
    start(R"(2 screen 1280 720
2 mousepos 640 360
2 tilt 0.5 -1 0
2 touch 4 began 10 20
2 touch 2 began 30 40
)");
    // A size set by hand holds until the script names another one in frame 2.
    input_->setScreenSize(800, 600);
    stepTo(1);
    EXPECT_EQ(input_->screenWidth(), 800);
    EXPECT_EQ(input_->screenHeight(), 600);
    EXPECT_EQ(input_->touchCount(), 0);
    stepTo(2);
    EXPECT_EQ(input_->screenWidth(), 1280);
    EXPECT_EQ(input_->screenHeight(), 720);
    EXPECT_EQ(input_->mousePosition(), (Vec2{640, 360}));
    EXPECT_EQ(input_->tilt(), (Vec3{0.5f, -1, 0}));
    ASSERT_EQ(input_->touchCount(), 2);
    // Touches keep the script's finger ids and the order in which they began, so finger 4 comes
    // before finger 2.
    EXPECT_EQ(input_->touches()[0].fingerId, 4);
    EXPECT_EQ(input_->touches()[1].position, (Vec2{30, 40}));
}

// On a phone a finger is also a press of the left mouse button, so "Fire1" is held while any
// finger is down; off, touches leave the mouse alone.
TEST_F(InputTest, TouchesPressTheLeftMouseButtonWhenAsked) {
    // Finger 7 lands while finger 4 is down and outlasts it, so the emulated button has to stay
    // held across the change of fingers.
    start("1 touch 4 began 100 200\n3 touch 7 began 500 600\n4 touch 4 ended 100 200\n6 touch 7 ended 500 600\n");
    input_->setTouchesPressMouse(true);
    stepTo(0);
    EXPECT_FALSE(input_->button("Fire1"));
    stepTo(1);
    EXPECT_TRUE(input_->mouseButtonDown(0));
    EXPECT_TRUE(input_->buttonDown("Fire1"));
    EXPECT_EQ(input_->mousePosition(), (Vec2{100, 200}));
    stepTo(4);  // the first finger lifted, the second still down: held, no new press
    EXPECT_TRUE(input_->button("Fire1"));
    EXPECT_FALSE(input_->buttonDown("Fire1"));
    // A touch that ends in this frame no longer counts as a press, so the release is seen in the
    // same frame.
    stepTo(6);
    EXPECT_FALSE(input_->button("Fire1"));
    EXPECT_TRUE(input_->buttonUp("Fire1"));

    start("1 touch 4 began 100 200\n");
    stepTo(1);
    EXPECT_FALSE(input_->mouseButton(0));
    EXPECT_FALSE(input_->button("Fire1"));
}

TEST(InputWithoutBackendTest, ReadsAsIdleAtTheDefaultScreenSize) {
    Input input(InputConfig::load(SHADEON_SOURCE_DIR "/config/input.json"));
    input.beginFrame(0, 0, 0);
    // The second frame has a real time step, so an axis that wrongly had a direction would have
    // moved by now.
    input.beginFrame(1, kFrameTime, kFrameTime);
    EXPECT_EQ(input.axis("Horizontal"), 0);
    EXPECT_FALSE(input.button("Jump"));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.screenWidth(), 1920);
    EXPECT_EQ(input.screenHeight(), 1080);
}

TEST(InputReplayTest, ShippedConfigurationReplaysARecordedWalk) {
    Input input(InputConfig::load(SHADEON_SOURCE_DIR "/config/input.json"));
    ScriptedInputBackend backend(InputScript::load(SHADEON_SOURCE_DIR "/tests/engine/input/data/walk.input"));
    input.setBackend(&backend);
    float peakForward = 0, peakLeft = 0, lookRight = 0;
    int jumps = 0;
    // Two seconds of frames; the extremes are collected along the way because the axes are
    // expected to have returned to rest by the end.
    for (int frame = 0; frame < 120; ++frame) {
        input.beginFrame(frame, frame * double(kFrameTime), frame ? kFrameTime : 0);
        peakForward = std::max(peakForward, input.axis("Vertical"));
        peakLeft = std::min(peakLeft, input.axis("Horizontal"));
        lookRight = std::max(lookRight, input.axis("Mouse X"));
        jumps += input.buttonDown("Jump");
    }
    EXPECT_NEAR(peakForward, 1, 1e-5);    // w held for 29 frames reaches full speed
    EXPECT_NEAR(peakLeft, -1, 1e-5);      // a held for 30 frames
    EXPECT_NEAR(lookRight, 4, 1e-5);      // 40 px at 0.1
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(input.screenWidth(), 1280);
    EXPECT_EQ(input.axis("Horizontal"), 0);
    // Confirms that the 120 frames were enough to reach the script's last event.
    EXPECT_TRUE(backend.finished());
}

}  // namespace
}  // namespace shadeon
