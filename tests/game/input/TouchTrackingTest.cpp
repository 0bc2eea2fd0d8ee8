// Finger markers (texiao): slot assignment by tap count, following by finger id, reset when all
// fingers lift, two and three fingers; mouse look (shubiao): pitch clamping, each axis mode, the
// frozen rigid body and the hidden cursor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "LookRig.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/shubiao.h"
#include "input/texiao.h"
#include "physics/Physics.h"
#include "render/Camera.h"

using namespace shadeon::game;

namespace {

using shadeon::Touch;
using shadeon::TouchPhase;
using shadeon::Vec2;
using shadeon::Vec3;

// Feeds made-up touches and mouse axes to texiao and shubiao and checks the marker positions,
// finger slots, log lines and rotations that result. In the marker tests each step() replaces the
// device's touches and runs one frame; the slots carry over from step to step, so the order of
// steps matters. The mouse-look tests set axis readings, run frames and read the pitch and the
// object's local angles.
Touch finger(int id, Vec2 at, TouchPhase phase = TouchPhase::Moved, int taps = 1) {
    Touch t;
    t.fingerId = id;
    t.position = at;
    t.phase = phase;
    t.tapCount = taps;
    return t;
}

class TexiaoTest : public inputtest::LookRigTest {
protected:
    void SetUp() override {
        LookRigTest::SetUp();
        shadeon::SceneObject& c = world.createObject("Main Camera");
        // No test hands this camera to texiao, so the tag is what marks it as the main one.
        c.setTag("MainCamera");
        cam = &c.addComponent<shadeon::Camera>();
        left = &world.createObject("Left");
        right = &world.createObject("Right");
        // The markers start at different places, so one that was not moved can be told from one
        // that was, and left from right.
        left->transform().setPosition({100, 0, 0});
        right->transform().setPosition({200, 0, 0});
        t = &world.createObject("Fingers").addComponent<texiao>();
        t->mouse_L = left;
        t->mouse_R = right;
        // The first frame runs no fixed step (nothing has accumulated yet).
        frames(1, 0.02);
    }
    // One fixed step per frame (50 fps frames), seeing this frame's touches.
    void step(std::vector<Touch> touches) {
        device.touches = std::move(touches);
        frames(1, 0.02);
    }
    // Gives the world point 9 units in front of the camera under a screen pixel, which is where a
    // followed marker must be.
    Vec3 under(Vec2 screen) const { return cam->screenToWorldPoint({screen.x, screen.y, 9}); }
    bool logged(const std::string& text) const {
        // Searches the whole log, earlier steps included, and needs the full text to match.
        for (const shadeon::LogEntry& e : world.log().entries())
            if (e.text == text) return true;
        return false;
    }

    shadeon::Camera* cam = nullptr;
    shadeon::SceneObject* left = nullptr;
    shadeon::SceneObject* right = nullptr;
    texiao* t = nullptr;
};

TEST_F(TexiaoTest, ASingleTapTakesTheLeftSlotAndTheMarkerFollowsItsFinger) {
    step({finger(0, {300, 200}, TouchPhase::Began)});
    EXPECT_EQ(left->transform().position(), under({300, 200}));
    EXPECT_TRUE(logged("ceshi:1"));
    // While finger 0 holds the left slot, the right one is given id 1, ready for a second finger.
    EXPECT_EQ(t->touch_R.fingerId, 1);
    EXPECT_EQ(right->transform().position(), (Vec3{200, 0, 0}));

    step({finger(0, {350, 260})});
    EXPECT_EQ(left->transform().position(), under({350, 260}));

    // Lifted: both slots free with ids 0; the markers stay.
    step({});
    // Canceled is the phase of a free slot; the id alone cannot tell, because 0 is also a valid
    // finger id.
    EXPECT_EQ(t->touch_L.phase, TouchPhase::Canceled);
    EXPECT_EQ(t->touch_R.phase, TouchPhase::Canceled);
    EXPECT_EQ(t->touch_L.fingerId, 0);
    EXPECT_EQ(t->touch_R.fingerId, 0);
    EXPECT_EQ(left->transform().position(), under({350, 260}));
}

TEST_F(TexiaoTest, ADoubleTapTakesTheRightSlot) {
    // The tap count of 2 picks the right slot for the same finger id 0, and the left slot then
    // gets the spare id 1.
    step({finger(0, {800, 500}, TouchPhase::Began, 2)});
    EXPECT_EQ(right->transform().position(), under({800, 500}));
    EXPECT_EQ(t->touch_L.fingerId, 1);
    EXPECT_EQ(left->transform().position(), (Vec3{100, 0, 0}));
    EXPECT_TRUE(logged("ceshi:2"));
}

TEST_F(TexiaoTest, TwoFingersPlaceBothThreeMoveNothingAndAStrangerIsLogged) {
    step({finger(0, {300, 200}, TouchPhase::Began)});  // L: finger 0; R: id 1
    // Finger 1 has a tap count of 1 but moves the right marker, because the right slot already
    // holds its id.
    step({finger(0, {310, 210}), finger(1, {900, 400}, TouchPhase::Began)});
    EXPECT_EQ(left->transform().position(), under({310, 210}));
    EXPECT_EQ(right->transform().position(), under({900, 400}));

    // The new positions are far from the old ones, so a marker following any of the three fingers
    // would be noticed.
    step({finger(0, {1, 1}), finger(1, {2, 2}), finger(2, {3, 3}, TouchPhase::Began)});
    EXPECT_EQ(left->transform().position(), under({310, 210}));
    EXPECT_EQ(right->transform().position(), under({900, 400}));

    // One finger left whose id neither slot holds.
    t->touch_L.fingerId = 4;
    t->touch_R.fingerId = 5;
    step({finger(2, {3, 3})});
    // The first line describes the touch, the second both slots. The slots still show Moved and
    // Began from the two-finger step, since neither the three-finger step nor this one updated
    // them.
    EXPECT_TRUE(logged("ceshi4:0 ID:2,phase:Moved"));
    EXPECT_TRUE(logged("ceshi4:L ID:4,phase:Moved,R ID:5,phase:Began ,touchCount1"));
}

class ShubiaoTest : public inputtest::LookRigTest {
protected:
    shubiao& look(shubiao::RotationAxes axes) {
        shadeon::SceneObject& o = world.createObject("Head");
        // Kept inactive until the axis mode is set, so that the component starts in the mode under
        // test.
        o.setActive(false);
        shubiao& s = o.addComponent<shubiao>();
        s.m_axes = axes;
        o.setActive(true);
        return s;
    }
};

TEST_F(ShubiaoTest, PitchAccumulatesWithinItsLimitsAndYawFollowsTheMouse) {
    shubiao& s = look(shubiao::RotationAxes::MouseXAndY);
    device.axes = {{"Mouse X", 0.5f}, {"Mouse Y", 1}};
    // One unit of mouse movement turns by 10 degrees, so the yaw is 6 × 0.5 × 10 = 30 while the
    // pitch stops at its limit of 45.
    frames(6);  // 60 degrees of pitch asked
    EXPECT_EQ(s.accumulatedPitch(), 45);
    EXPECT_NEAR(s.transform().localEuler().x, 315, 1e-3f);  // -45
    EXPECT_NEAR(s.transform().localEuler().y, 30, 1e-3f);
    device.axes = {{"Mouse Y", -10}};
    // From 45 the pitch would go to 45 - 100 = -55 and is held at -45. It starts from the clamped
    // 45, not from the 60 asked for earlier.
    frames(1);
    EXPECT_EQ(s.accumulatedPitch(), -45);
}

TEST_F(ShubiaoTest, EachModeTurnsOnlyItsAxesAndTheCursorIsHiddenEveryFrame) {
    struct Case {
        shubiao::RotationAxes axes;
        Vec3 euler;  // after one frame of Mouse X 1 and Mouse Y 1
    };
    // Moving the mouse up gives a negative angle about x, so 10 degrees of pitch reads as 350.
    const Case cases[] = {
        {shubiao::RotationAxes::MouseX, {0, 10, 0}},
        {shubiao::RotationAxes::MouseY, {350, 0, 0}},
        {shubiao::RotationAxes::MouseXAndY, {350, 10, 0}},
    };
    device.axes = {{"Mouse X", 1}, {"Mouse Y", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axes));
        shubiao& s = look(c.axes);
        // Shown again for each case, so that the check below proves this frame hid it.
        world.app().setCursorVisible(true);
        frames(1);
        const Vec3 e = s.transform().localEuler();
        EXPECT_NEAR(e.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(e.y, c.euler.y, 1e-3f);
        EXPECT_FALSE(world.app().cursorVisible());
        // An earlier component left active could hide the cursor in place of the one under test.
        s.object().setActive(false);
    }
}

TEST_F(ShubiaoTest, AStartingRigidBodyHasItsRotationFrozen) {
    shadeon::SceneObject& o = world.createObject("Body");
    shadeon::RigidBody& body = o.addComponent<shadeon::RigidBody>();
    o.addComponent<shubiao>();
    // Adding the component does not freeze the body yet; that happens by the end of the first
    // frame.
    EXPECT_FALSE(body.freezeRotation());
    frames(1);
    EXPECT_TRUE(body.freezeRotation());
}

}  // namespace
