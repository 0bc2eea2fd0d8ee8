// The live backend fed from SDL's own event queue under its offscreen video driver: what each
// kind of event becomes, and that the recording of a session replays to the same device state.
#include "input/SdlInputBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "input/InputRecorder.h"
#include "input/RawInput.h"
#include "input/ScriptedInputBackend.h"
#include "SdlEvents.h"

namespace shadeon {
namespace {

using test::buttonEvent;
using test::keyEvent;
using test::motionEvent;

// The expected positions follow from these: a mouse pixel row y becomes 599 - y, while a finger's
// fraction y becomes (1 - y) * 600.
constexpr int kWidth = 800, kHeight = 600;

SDL_Event wheelEvent(int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y growing downward, so x and
// y here are not pixels.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Copies at most one byte less than the event's fixed buffer holds, so longer text would be cut;
// the tests send short pieces.
SDL_Event textEvent(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}
// The two numbers are the new width and height for a size change; other window events leave them
// at 0.
SDL_Event windowEvent(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// Pushes made-up events through SDL's real queue and polls the live backend once per frame. A
// recorder listens the whole time, and a copy of the state after each poll is kept, which lets the
// last test compare a replay with what happened live.
class SdlInputBackendTest : public ::testing::Test {
protected:
    // SDL picks its drivers when a subsystem starts, so the variables are set before the first
    // test builds a backend. They replace any values already in the environment, and no display or
    // sound device is needed.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // With emulate on, mouse buttons act as fingers. The flush has to follow the construction, or
    // events caused by opening the window would land in frame 0. Neither the recording nor frames_
    // is cleared here, so a test that starts twice does that itself.
    void start(bool emulate) {
        backend_.emplace(kWidth, kHeight, emulate);
        backend_->setRecorder(&recorder_);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the video driver queued itself
        state_ = {};
        frame_ = 0;
    }
    // Ends the backend while the recorder it was given still exists.
    void TearDown() override { backend_.reset(); }

    // One frame with these events on SDL's queue.
    const RawInput& frame(std::vector<SDL_Event> events = {}) {
        // SDL_PushEvent copies the event into the queue and returns 1 when it was added; 0 would
        // mean that a filter dropped it.
        for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        backend_->poll(frame_, frame_ / 60.0, state_);
        // A full copy, because state_ is passed to the next poll and changed there.
        frames_.push_back(state_);
        ++frame_;
        return state_;
    }

    std::ostringstream recording_;
    // Built on recording_, so it has to be declared after it.
    InputRecorder recorder_{recording_};
    std::optional<SdlInputBackend> backend_;
    RawInput state_;
    std::vector<RawInput> frames_;
    int frame_ = 0;
};

// Keys are matched by scancode, the place on the keyboard, and not by the character a layout gives
// them. The third argument of keyEvent marks an automatic repeat, which must neither release the
// key nor count as something new.
TEST_F(SdlInputBackendTest, KeysAreHeldByPlaceAndRepeatsChangeNothing) {
    start(false);
    frame({keyEvent(SDL_SCANCODE_W, true), keyEvent(SDL_SCANCODE_LSHIFT, true), keyEvent(SDL_SCANCODE_0, true)});
    EXPECT_TRUE(state_.key(Key::W));
    EXPECT_TRUE(state_.key(Key::LeftShift));
    EXPECT_TRUE(state_.key(Key::Digit0));
    frame({keyEvent(SDL_SCANCODE_W, true, true), keyEvent(SDL_SCANCODE_LSHIFT, false)});
    EXPECT_TRUE(state_.key(Key::W));
    EXPECT_FALSE(state_.key(Key::LeftShift));
    // Samples the ends of the letter, digit and keypad runs. SDL numbers 0 after 9 in both digit
    // rows, so a mapping that merely added an offset could go wrong there.
    const struct {
        SDL_Scancode code;
        Key key;
    } table[] = {{SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_Z, Key::Z},           {SDL_SCANCODE_1, Key::Digit1},
                 {SDL_SCANCODE_9, Key::Digit9},    {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_ESCAPE, Key::Escape},
                 {SDL_SCANCODE_LCTRL, Key::LeftCtrl}, {SDL_SCANCODE_UP, Key::Up},      {SDL_SCANCODE_F12, Key::F12},
                 {SDL_SCANCODE_KP_0, Key::Keypad0}, {SDL_SCANCODE_KP_9, Key::Keypad9}, {SDL_SCANCODE_RETURN, Key::Return}};
    for (const auto& c : table) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        frame({keyEvent(c.code, true)});
        EXPECT_TRUE(state_.key(c.key));
        frame({keyEvent(c.code, false)});
        EXPECT_FALSE(state_.key(c.key));
    }
}

// Two motions in one frame are summed and y is flipped: 3 + 2 = 5 across, and 4 - 2 = 2 down
// becomes -2. The position is that of the last event, with row 18 turned into 600 - 1 - 18 = 581.
TEST_F(SdlInputBackendTest, MouseButtonsMotionPositionAndWheelAreYUp) {
    start(false);
    frame({motionEvent(10, 20, 3, 4), motionEvent(12, 18, 2, -2), buttonEvent(SDL_BUTTON_RIGHT, true, 12, 18),
           wheelEvent(2)});
    EXPECT_EQ(state_.mousePosition, (Vec2{12, kHeight - 1 - 18}));
    EXPECT_EQ(state_.mouseMotion, (Vec2{5, -2}));  // SDL's y grows downward
    // The right button is index 1 and the middle one index 2, the reverse of SDL's own numbering,
    // where middle is 2 and right is 3.
    EXPECT_TRUE(state_.mouseButtons[1]);
    EXPECT_FALSE(state_.mouseButtons[0]);
    EXPECT_EQ(state_.mouseWheel, 2);
    frame({buttonEvent(SDL_BUTTON_LEFT, true, 12, 18), buttonEvent(SDL_BUTTON_MIDDLE, true, 12, 18)});
    EXPECT_EQ(state_.mouseMotion, (Vec2{0, 0}));  // motion and wheel are this frame's only
    EXPECT_EQ(state_.mouseWheel, 0);
    // No event for the right button came in this frame; it is still held from the one before.
    EXPECT_TRUE(state_.mouseButtons[0] && state_.mouseButtons[1] && state_.mouseButtons[2]);
    EXPECT_TRUE(state_.touches.empty());
}

// A press released before the frame that sees it (a quick tap of a key or a click from a fast
// mouse) is held for one frame and let go in the next, so the game sees every press.
TEST_F(SdlInputBackendTest, APressReleasedWithinOneFrameIsHeldForThatFrame) {
    start(false);
    frame({keyEvent(SDL_SCANCODE_E, true), keyEvent(SDL_SCANCODE_E, false), buttonEvent(SDL_BUTTON_LEFT, true, 5, 5),
           buttonEvent(SDL_BUTTON_LEFT, false, 5, 5)});
    EXPECT_TRUE(state_.key(Key::E));
    EXPECT_TRUE(state_.mouseButtons[0]);
    // No new events are queued: this poll delivers the releases held back from the previous frame.
    frame();
    EXPECT_FALSE(state_.key(Key::E));
    EXPECT_FALSE(state_.mouseButtons[0]);
    // Down, up, down in one frame: held, then up and down again in the next, in their order.
    frame({keyEvent(SDL_SCANCODE_E, true), keyEvent(SDL_SCANCODE_E, false), keyEvent(SDL_SCANCODE_E, true)});
    EXPECT_TRUE(state_.key(Key::E));
    // The waiting release and second press are both applied in this poll, so the key ends it down
    // again.
    frame();
    EXPECT_TRUE(state_.key(Key::E));
    frame({keyEvent(SDL_SCANCODE_E, false)});
    EXPECT_FALSE(state_.key(Key::E));
    // A release of a key held from an earlier frame is not delayed.
    frame({keyEvent(SDL_SCANCODE_Q, true)});
    frame({keyEvent(SDL_SCANCODE_Q, false)});
    EXPECT_FALSE(state_.key(Key::Q));
}

// SDL's finger ids can be large, so each finger gets the lowest free number instead, here 0 for
// 9001 and 1 for 42. The first position is (0.5 * 800, 0.75 * 600) = (400, 450).
TEST_F(SdlInputBackendTest, FingersGetSmallIdsYUpPixelsAndPhases) {
    start(false);
    frame({fingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), fingerEvent(SDL_FINGERDOWN, 42, 0.1f, 0.9f)});
    ASSERT_EQ(state_.touches.size(), 2u);
    EXPECT_EQ(state_.touches[0].fingerId, 0);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(state_.touches[0].position, (Vec2{400, 450}));
    EXPECT_EQ(state_.touches[1].fingerId, 1);
    frame({fingerEvent(SDL_FINGERMOTION, 9001, 0.5f, 0.5f)});
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Moved);
    // Moving down the screen from 0.25 to 0.5 takes the y-up position from 450 to 300, hence -150.
    EXPECT_EQ(state_.touches[0].deltaPosition, (Vec2{0, -150}));
    EXPECT_EQ(state_.touches[1].phase, TouchPhase::Stationary);
    frame({fingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.5f), fingerEvent(SDL_FINGERMOTION, 777, 0.2f, 0.2f)});
    ASSERT_EQ(state_.touches.size(), 2u);  // a finger never seen down is ignored
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Ended);
    // The finger that ended in the previous frame is gone, which leaves number 1 at the front. The
    // list follows the order of landing and not the numbers, so the new finger 0 comes second.
    frame({fingerEvent(SDL_FINGERDOWN, 5, 0, 0)});
    ASSERT_EQ(state_.touches.size(), 2u);
    EXPECT_EQ(state_.touches[0].fingerId, 1);
    EXPECT_EQ(state_.touches[1].fingerId, 0);  // the freed number is taken again
    // The top edge maps to 600 and not 599, since a finger's position is a fraction of the height
    // and not a pixel row.
    EXPECT_EQ(state_.touches[1].position, (Vec2{0, kHeight}));
    EXPECT_FALSE(state_.mouseButtons[0]);  // fingers do not press the mouse here
}

// The left button plays finger 0 and the right button finger 1. A finger starts where the mouse is
// when its button goes down, with the same flip as the mouse position: 600 - 1 - 100 = 499.
TEST_F(SdlInputBackendTest, EmulatedFingersFollowTheMouseButtonsAndTheMouseReportsNothing) {
    start(true);
    frame({motionEvent(100, 100, 1, 1), buttonEvent(SDL_BUTTON_LEFT, true, 100, 100)});
    ASSERT_EQ(state_.touches.size(), 1u);
    EXPECT_EQ(state_.touches[0].fingerId, 0);
    EXPECT_EQ(state_.touches[0].position, (Vec2{100, kHeight - 101}));
    frame({motionEvent(110, 90, 10, -10), buttonEvent(SDL_BUTTON_RIGHT, true, 110, 90)});
    ASSERT_EQ(state_.touches.size(), 2u);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Moved);
    // The mouse went from row 100 up to row 90, so the y-up position grew from 499 to 509.
    EXPECT_EQ(state_.touches[0].deltaPosition, (Vec2{10, 10}));
    EXPECT_EQ(state_.touches[1].fingerId, 1);
    frame({motionEvent(300, 300, 190, 210)});
    EXPECT_EQ(state_.touches[1].phase, TouchPhase::Stationary);  // the second finger is held still
    // Finger 1 stays where the right button was pressed, at row 90, although the mouse has since
    // moved to (300, 300).
    EXPECT_EQ(state_.touches[1].position, (Vec2{110, kHeight - 91}));
    frame({buttonEvent(SDL_BUTTON_LEFT, false, 300, 300), wheelEvent(1)});
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Ended);
    // Looks back over all the frames, including the last one with its wheel event: under emulation
    // the mouse's own fields stay at rest, so one gesture is not seen twice.
    for (const RawInput& f : frames_) {
        EXPECT_FALSE(f.mouseButtons[0] || f.mouseButtons[1]);
        EXPECT_EQ(f.mouseMotion, (Vec2{0, 0}));
        EXPECT_EQ(f.mouseWheel, 0);
    }
}

TEST_F(SdlInputBackendTest, TextResizeAndCloseArrive) {
    start(false);
    frame();
    EXPECT_EQ(state_.screenWidth, kWidth);  // the window's size from the first frame
    EXPECT_EQ(state_.screenHeight, kHeight);
    // Two text events in one frame are joined in order. The second is a single accented letter of
    // two UTF-8 bytes, which must come through unchanged.
    frame({textEvent("h"), textEvent("\xc3\xa9"), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720)});
    EXPECT_EQ(state_.text, "h\xc3\xa9");
    EXPECT_EQ(state_.screenWidth, 1280);
    EXPECT_EQ(state_.screenHeight, 720);
    frame({fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    // Text belongs to the frame it was typed in and is empty again in the next.
    EXPECT_EQ(state_.text, "");
    EXPECT_EQ(state_.touches[0].position, (Vec2{640, 360}));  // fingers scale to the new size
    EXPECT_FALSE(backend_->closeRequested());
    // A close request is kept on the backend and is not part of the device state.
    frame({windowEvent(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(backend_->closeRequested());
}

// A session of every kind of event, recorded and replayed by the scripted backend: the same
// device state in every frame.
TEST_F(SdlInputBackendTest, RecordingReplaysToTheSameStateEveryFrame) {
    // Runs the same events with and without emulation, because the mouse events then turn into
    // touches and the recording has to carry those instead.
    for (const bool emulate : {false, true}) {
        SCOPED_TRACE(emulate ? "emulated fingers" : "mouse");
        // Both rounds share the fixture's stream and frame list, so the first round's contents are
        // dropped before frame numbers start again at 0.
        recording_.str("");
        frames_.clear();
        start(emulate);
        frame({keyEvent(SDL_SCANCODE_W, true), motionEvent(5, 7, 5, 7)});
        // The typed text begins with the sign that starts a comment in a script, so the recording
        // must store it in a way that reads back as text.
        frame({buttonEvent(SDL_BUTTON_LEFT, true, 5, 7), fingerEvent(SDL_FINGERDOWN, 11, 0.3f, 0.3f), textEvent("# a")});
        frame({motionEvent(9, 9, 4, 2), motionEvent(15, 3, 6, -6), fingerEvent(SDL_FINGERMOTION, 11, 0.31f, 0.7f),
               wheelEvent(-1)});
        // The window shrinks while a finger is down, so the finger events in the next frame are
        // scaled to 640 by 480 and the replay has to follow.
        frame({buttonEvent(SDL_BUTTON_RIGHT, true, 15, 3), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480)});
        // One finger lifts and another lands in the same frame, which tests the numbering and the
        // order of the touches in the recording.
        frame({fingerEvent(SDL_FINGERUP, 11, 0.31f, 0.7f), buttonEvent(SDL_BUTTON_LEFT, false, 15, 3),
               fingerEvent(SDL_FINGERDOWN, 12, 0.9f, 0.1f)});
        frame({keyEvent(SDL_SCANCODE_W, false), buttonEvent(SDL_BUTTON_RIGHT, false, 15, 3)});
        // An empty frame at the end shows that finished touches and one-frame values disappear in
        // the replay as well.
        frame();
        // The recording is read as text just below, so it has to be flushed successfully first.
        ASSERT_TRUE(recorder_.flush());

        ScriptedInputBackend replay(InputScript::parse(recording_.str(), "rec.input"));
        RawInput state;
        // The replay starts from a fresh state and is polled with the same frame numbers and times
        // as the live run, so the two can be compared one to one.
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            // A failure prints the whole recorded script, which shows whether the recording or its
            // replay went astray.
            SCOPED_TRACE("frame " + std::to_string(i) + "\n" + recording_.str());
            replay.poll(static_cast<int>(i), static_cast<double>(i) / 60.0, state);
            const RawInput& live = frames_[i];
            // These comparisons are exact, floats included, so numbers must survive being written
            // as text and parsed again.
            EXPECT_EQ(state.keys, live.keys);
            EXPECT_EQ(state.mouseButtons, live.mouseButtons);
            EXPECT_EQ(state.mousePosition, live.mousePosition);
            EXPECT_EQ(state.mouseMotion, live.mouseMotion);
            EXPECT_EQ(state.mouseWheel, live.mouseWheel);
            EXPECT_EQ(state.text, live.text);
            EXPECT_EQ(state.screenWidth, live.screenWidth);
            EXPECT_EQ(state.screenHeight, live.screenHeight);
            // Stops the test on a different count, since the loop below indexes both lists. Of
            // each touch it compares the id, phase, position and delta, and leaves out deltaTime
            // and tapCount.
            ASSERT_EQ(state.touches.size(), live.touches.size());
            for (std::size_t t = 0; t < live.touches.size(); ++t) {
                EXPECT_EQ(state.touches[t].fingerId, live.touches[t].fingerId);
                EXPECT_EQ(state.touches[t].phase, live.touches[t].phase);
                EXPECT_EQ(state.touches[t].position, live.touches[t].position);
                EXPECT_EQ(state.touches[t].deltaPosition, live.touches[t].deltaPosition);
            }
        }
        backend_.reset();
    }
}

}  // namespace
}  // namespace shadeon
