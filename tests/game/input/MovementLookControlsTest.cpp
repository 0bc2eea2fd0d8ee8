// The direction pad and the look area: the vectors they publish on the kit event hub for touches
// routed by the input hub, and for the keyboard axes and mouse on a computer; the knob that
// follows the pad's finger; the look sensitivity slider.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ButtonRig.h"
#include "core/Application.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Btn_DPad.h"
#include "input/Btn_RotatePlayer.h"
#include "input/FPS_Input.h"
#include "input/InputBackend.h"
#include "input/InputSystem.h"
#include "input/RawInput.h"
#include "physics/Physics.h"
#include "player/FPS_Events.h"
#include "render/Camera.h"
#include "ui/UiSlider.h"

using namespace shadeon::game;

namespace {

using shadeon::Touch;
using shadeon::TouchPhase;
using shadeon::Vec2;
using shadeon::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

MATCHER_P(Near, expected, "") {
    return std::abs(arg.x - expected.x) < 1e-4f && std::abs(arg.y - expected.y) < 1e-4f &&
           std::abs(arg.z - expected.z) < 1e-4f;
}

// Collects what the hub's movement and rotation events carry, as the player agent would see it.
struct Listener {
    std::vector<Vec3> moves, looks;
    void onMove(Vec3 v) { moves.push_back(v); }
    void onLook(Vec3 v) { looks.push_back(v); }
};


class MovementLookControlsTest : public inputtest::ButtonRigTest {
protected:
    void SetUp() override {
        ButtonRigTest::SetUp();
        FPS_Events::OnInputMovementVector.add(&listener, &Listener::onMove);
        FPS_Events::OnInputRotationVector.add(&listener, &Listener::onLook);
    }

    Btn_DPad& pad(float radius) {
        knob = &world.createObject("Knob").transform();
        knob->setPosition({7, 7, 7});
        return button<Btn_DPad>(0, [&](Btn_DPad& p) {
            p.dPadBtn.radiusForDPad = radius;
            p.dPadBtn.joystickGraphic = knob;
        });
    }
    // Where the camera shows the quad's centre. [Unit: px]
    Vec2 centre() const {
        const Vec3 p = cam->worldToScreenPoint({0, 0, 0});
        return {p.x, p.y};
    }
    static Touch touch(TouchPhase phase, Vec2 position, Vec2 delta = {}) {
        Touch t;
        t.fingerId = 2;
        t.phase = phase;
        t.position = position;
        t.deltaPosition = delta;
        return t;
    }
    void frame(std::vector<Touch> touches = {}) {
        device.touches = std::move(touches);
        listener.moves.clear();
        listener.looks.clear();
        world.step(1.0 / 60.0);
    }
    Vec3 knobUnder(Vec2 screen) const { return cam->screenToWorldPoint({screen.x, screen.y, Btn_DPad::kKnobDistance}); }

    Listener listener;
    shadeon::Transform* knob = nullptr;
};

TEST(DPadMovement, EachAxisIsTheOffsetOverTheRadiusClampedOnItsOwn) {
    struct Case {
        Vec2 offset;
        float radius;
        Vec3 expected;
    };
    for (const Case& c : {
             Case{{30, 120}, 60, {0.5f, 0, 1}},     // forward beyond the radius saturates only z
             Case{{-200, 0}, 100, {-1, 0, 0}},      // far left
             Case{{100, -100}, 100, {1, 0, -1}},    // a diagonal is not normalised
             Case{{-25, 10}, 100, {-0.25f, 0, 0.1f}},
             Case{{0, 0}, 100, {0, 0, 0}},          // no dead zone needed for rest: exactly zero
             Case{{3, -0.5f}, 0, {1, 0, -1}},       // a zero radius saturates every non-zero offset...
             Case{{0, 0}, 0, {0, 0, 0}},            // ...and keeps a zero offset zero, not NaN
         }) {
        EXPECT_THAT(Btn_DPad::movementFor(c.offset, c.radius), Near(c.expected))
            << c.offset.x << "," << c.offset.y << " r " << c.radius;
    }
}

TEST_F(MovementLookControlsTest, PadPublishesTheFingerOffsetWhileHeldAndZeroOnRelease) {
    world.app().setPlatform(shadeon::Platform::Android);
    Btn_DPad& p = pad(60);
    knob->object().setActive(false);
    const Vec2 land = centre();

    // Down: takes the finger and shows the knob where it was; publishes nothing.
    frame({touch(TouchPhase::Began, land)});
    EXPECT_THAT(listener.moves, IsEmpty());
    EXPECT_EQ(p.btnInfo.fingerId, 2);
    EXPECT_TRUE(knob->object().activeSelf());
    EXPECT_THAT(knob->position(), Near(Vec3{7, 7, 7}));

    // Resting publishes a zero vector each frame and draws the knob under the finger.
    frame({touch(TouchPhase::Stationary, land)});
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 0})));
    EXPECT_THAT(knob->position(), Near(knobUnder(land)));

    const Vec2 up{land.x + 30, land.y + 120};
    frame({touch(TouchPhase::Moved, up)});
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0.5f, 0, 1})));
    EXPECT_THAT(knob->position(), Near(knobUnder(up)));  // beyond the radius, still under the finger

    frame({touch(TouchPhase::Ended, up)});
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 0})));
    EXPECT_EQ(p.btnInfo.fingerId, FPS_Input::kFreeFinger);
    EXPECT_FALSE(knob->object().activeSelf());
    frame();
    EXPECT_THAT(listener.moves, IsEmpty());

    // The next finger's landing point is the new centre.
    const Vec2 second{land.x + 10, land.y - 10};
    frame({touch(TouchPhase::Began, second)});
    frame({touch(TouchPhase::Moved, {second.x - 30, second.y})});
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{-0.5f, 0, 0})));
}

// A pad whose knob or GUI camera is missing still moves the player and lifts cleanly.
TEST_F(MovementLookControlsTest, PadWithoutKnobStillPublishes) {
    world.app().setPlatform(shadeon::Platform::Android);
    pad(100);
    world.destroyNow(knob->object());
    const Vec2 land = centre();
    frame({touch(TouchPhase::Began, land)});
    frame({touch(TouchPhase::Moved, {land.x + 50, land.y})});
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0.5f, 0, 0})));
    frame({touch(TouchPhase::Ended, land)});
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 0})));
}

// Switching the pad off under a finger (a chapter's ending switches the controls off) stops the
// character: one zero vector and the knob hidden. The finger still owns the pad until it lifts,
// so switching it on again under that finger publishes nothing new until that finger ends.
TEST_F(MovementLookControlsTest, PadSwitchedOffUnderAFingerPublishesOneZeroAndHidesTheKnob) {
    world.app().setPlatform(shadeon::Platform::Android);
    Btn_DPad& p = pad(60);
    const Vec2 land = centre();
    frame({touch(TouchPhase::Began, land)});
    frame({touch(TouchPhase::Moved, {land.x, land.y + 60})});
    ASSERT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 1})));

    listener.moves.clear();
    p.object().setActive(false);
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 0})));
    EXPECT_FALSE(knob->object().activeSelf());
    EXPECT_EQ(p.btnInfo.fingerId, 2);  // the hub's finger rule: kept until that finger ends
    frame({touch(TouchPhase::Moved, {land.x, land.y + 90})});
    EXPECT_THAT(listener.moves, IsEmpty());

    // Switched off again with no finger on it, or before any finger, it publishes nothing.
    frame({touch(TouchPhase::Ended, {land.x, land.y + 90})});
    p.object().setActive(true);
    frame({touch(TouchPhase::Ended, {land.x, land.y + 90})});
    EXPECT_EQ(p.btnInfo.fingerId, FPS_Input::kFreeFinger);
    listener.moves.clear();
    p.object().setActive(false);
    EXPECT_THAT(listener.moves, IsEmpty());
}

// On a computer the pad's last reading of the keys would stay with the character as well.
TEST_F(MovementLookControlsTest, PadSwitchedOffOnAComputerStopsTheCharacterOnce) {
    Btn_DPad& p = pad(60);
    device.axes = {{"Vertical", 1.0f}};
    frame();
    ASSERT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 1})));
    listener.moves.clear();
    p.object().setActive(false);
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 0})));
    frame();
    EXPECT_THAT(listener.moves, IsEmpty());
}

TEST_F(MovementLookControlsTest, OnAComputerThePadPublishesTheKeyboardAxesEveryFrame) {
    pad(60);
    frame();
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{0, 0, 0})));  // nothing held: still published
    device.axes = {{"Horizontal", -0.25f}, {"Vertical", 1.0f}};
    frame();
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{-0.25f, 0, 1})));
    frame();
    EXPECT_THAT(listener.moves, ElementsAre(Near(Vec3{-0.25f, 0, 1})));
}

TEST_F(MovementLookControlsTest, OnAPhoneTheControlsIgnoreKeyboardAndMouse) {
    world.app().setPlatform(shadeon::Platform::Android);
    pad(60);
    button<Btn_RotatePlayer>(0, [](Btn_RotatePlayer&) {});
    device.axes = {{"Horizontal", 1.0f}, {"Vertical", 1.0f}, {"Mouse X", 1.0f}, {"Mouse Y", 1.0f}};
    frame();
    frame();
    EXPECT_THAT(listener.moves, IsEmpty());
    EXPECT_THAT(listener.looks, IsEmpty());
}

// The same fraction of the screen swiped gives the same turn at any resolution.
TEST_F(MovementLookControlsTest, LookAreaTurnsByFingerMotionRelativeToScreenSize) {
    world.app().setPlatform(shadeon::Platform::Android);
    button<Btn_RotatePlayer>(0, [](Btn_RotatePlayer&) {});
    struct Case {
        int width, height;
        Vec2 delta;
        Vec3 expected;
    };
    for (const Case& c : {Case{1920, 1080, {30, -15}, {5, -2.962963f, 0}}, Case{960, 640, {30, 0}, {10, 0, 0}},
                          Case{480, 320, {30, 0}, {20, 0, 0}}}) {
        device.width = c.width;
        device.height = c.height;
        frame();  // the screen takes the device's size
        frame({touch(TouchPhase::Began, centre())});
        EXPECT_THAT(listener.looks, IsEmpty()) << c.width;  // the down report turns nothing
        frame({touch(TouchPhase::Moved, centre(), c.delta)});
        EXPECT_THAT(listener.looks, ElementsAre(Near(c.expected))) << c.width;
        frame({touch(TouchPhase::Ended, centre())});
        EXPECT_THAT(listener.looks, ElementsAre(Near(Vec3{0, 0, 0}))) << c.width;
    }
    // A whole-width swipe turns by 960 / divider degrees.
    device.width = 1280;
    frame();
    frame({touch(TouchPhase::Began, centre())});
    frame({touch(TouchPhase::Moved, centre(), {1280, 0})});
    EXPECT_THAT(listener.looks, ElementsAre(Near(Vec3{320, 0, 0})));
}

TEST_F(MovementLookControlsTest, OnAComputerTheLookAreaPublishesScaledMouseAxesEveryFrame) {
    button<Btn_RotatePlayer>(0, [](Btn_RotatePlayer&) {});
    frame();
    EXPECT_THAT(listener.looks, ElementsAre(Near(Vec3{0, 0, 0})));  // mouse still: still published
    device.axes = {{"Mouse X", 0.2f}, {"Mouse Y", -0.1f}};
    frame();
    EXPECT_THAT(listener.looks, ElementsAre(Near(Vec3{3, -1.5f, 0})));  // default sensitivity 15
}

// One slider value is the touch divider and both mouse multipliers: mouse faster, touch slower.
TEST_F(MovementLookControlsTest, SensitivitySliderSetsDividerAndMouseSpeeds) {
    shadeon::UiSlider& slider = world.createObject("Sensitivity").addComponent<shadeon::UiSlider>();
    slider.setMaxValue(20);
    slider.setValue(5);
    Btn_RotatePlayer& look = button<Btn_RotatePlayer>(0, [&](Btn_RotatePlayer& b) { b.MD = &slider; });
    EXPECT_FLOAT_EQ(look.rotatePlayerBtn.rotatePlayerDivider, 3);  // defaults until LMD runs

    look.LMD();
    EXPECT_FLOAT_EQ(look.lingmindu, 5);
    EXPECT_FLOAT_EQ(look.rotatePlayerBtn.rotatePlayerDivider, 5);
    EXPECT_FLOAT_EQ(look.rotatePlayerBtn.mouseSensitivityX, 5);
    EXPECT_FLOAT_EQ(look.rotatePlayerBtn.mouseSensitivityY, 5);
    device.axes = {{"Mouse X", 1.0f}, {"Mouse Y", 2.0f}};
    frame();
    EXPECT_THAT(listener.looks, ElementsAre(Near(Vec3{5, 10, 0})));
    EXPECT_THAT(Btn_RotatePlayer::touchRotationFor({30, 0}, 960, 640, look.rotatePlayerBtn.rotatePlayerDivider),
                Near(Vec3{6, 0, 0}));

    // Without a slider nothing changes; a zero divider stops touch look instead of dividing by 0.
    look.MD = nullptr;
    look.LMD();
    EXPECT_FLOAT_EQ(look.rotatePlayerBtn.rotatePlayerDivider, 5);
    EXPECT_THAT(Btn_RotatePlayer::touchRotationFor({30, 10}, 960, 640, 0), Near(Vec3{0, 0, 0}));
}

}  // namespace
