// Screen layout and tilt: J_OrganizeOnScreen on four screen sizes, after a resize and without a
// camera; MobileScreenOrientation's orientation request, goal angles for each axis pair, the
// reverse gains and the frame-time rate of the target.
#include <gtest/gtest.h>

#include "LookRig.h"
#include "core/Application.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/J_OrganizeOnScreen.h"
#include "input/MobileScreenOrientation.h"
#include "render/Camera.h"

using namespace shadeon::game;

namespace {

using shadeon::Quat;
using shadeon::Vec3;

// Checks where J_OrganizeOnScreen puts an object on the screen and how MobileScreenOrientation
// turns device tilt into a target's rotation or position. Each test writes a screen size or tilt
// reading into the rig's device where it needs one, runs frames so the components pick it up, and
// reads back transforms, goal angles or the application's requested orientation. The helpers set a
// component's fields while its object is inactive and activate it last, so the component starts
// with its final settings. TiltTest extends the layout fixture to reuse its world and device.
class ScreenLayoutTest : public inputtest::LookRigTest {
protected:
    J_OrganizeOnScreen& pinned(shadeon::Camera* cam, float x, float y, float length) {
        shadeon::SceneObject& o = world.createObject("Jump");
        o.setActive(false);
        J_OrganizeOnScreen& j = o.addComponent<J_OrganizeOnScreen>();
        j.xPercent = x;
        j.yPercent = y;
        j.length = length;
        j.cam = cam;
        o.setActive(true);
        return j;
    }
    shadeon::Camera& camera() {
        shadeon::SceneObject& o = world.createObject("GuiCamera");
        // The camera sits away from the world origin, so a placement that ignored the camera's own
        // position would fail the viewport checks.
        o.transform().setPosition({0, -500, -10});
        return o.addComponent<shadeon::Camera>();
    }
};

TEST_F(ScreenLayoutTest, PinsToItsViewportFractionOnEveryScreenSizeAndAfterAResize) {
    shadeon::Camera& cam = camera();
    J_OrganizeOnScreen& j = pinned(&cam, 0.9f, 0.1f, 10);
    struct Size {
        int w, h;
    };
    // The sizes cover the shapes 16:9, 20:9 and 3:2. 1280x720 has the shape of 1920x1080 with
    // fewer pixels, so a result that depended on pixel counts would show up.
    for (const Size s : {Size{1920, 1080}, Size{2400, 1080}, Size{1280, 720}, Size{960, 640}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        device.width = s.w;
        device.height = s.h;
        frames(1);
        // Projecting the placed position back gives the two fractions in x and y and the distance
        // in front of the camera in z, which is why z must equal the length of 10.
        const Vec3 v = cam.worldToViewportPoint(j.transform().position());
        EXPECT_NEAR(v.x, 0.9f, 1e-4f);
        EXPECT_NEAR(v.y, 0.1f, 1e-4f);
        EXPECT_NEAR(v.z, 10, 1e-3f);
    }
    // Without a resize it is never placed again.
    j.transform().setPosition({1, 2, 3});
    frames(3);
    EXPECT_EQ(j.transform().position(), (Vec3{1, 2, 3}));
    // Orthographic camera too: the same fraction of its view.
    cam.orthographic = true;
    // The width goes from the loop's last 960 to 1000, which triggers a new placement. Without it
    // the object would stay at (1, 2, 3) and the orthographic view would go untested.
    device.width = 1000;
    frames(1);
    EXPECT_NEAR(cam.worldToViewportPoint(j.transform().position()).x, 0.9f, 1e-4f);
}

TEST_F(ScreenLayoutTest, WithoutACameraItNeverMoves) {
    J_OrganizeOnScreen& j = pinned(nullptr, 0.5f, 0.5f, 5);
    j.transform().setPosition({7, 7, 7});
    frames(2);
    // With a camera, this change of width would cause a placement, so the second pair of frames
    // covers the resize path as well as the start.
    device.width = 800;
    frames(2);
    EXPECT_EQ(j.transform().position(), (Vec3{7, 7, 7}));
}

TEST_F(ScreenLayoutTest, TheTouchControlsKeepTheirViewportPlacesOnEveryScreen) {
    ASSERT_TRUE(world.scenes().loadSceneNow("playground"));
    struct Pin {
        const char* path;
        float x, y;
    };
    // The four buttons share one height and stand 0.095625 of the width apart, as in 0.663125 -
    // 0.5675. The d-pad's own position lies just off the left edge: -0.00625 × 1920 is -12 px.
    const Pin pins[] = {{"TouchControls/DPad", -0.00625f, 0.225f}, {"TouchControls/Door", 0.5675f, 0.14f},
                        {"TouchControls/Sprint", 0.663125f, 0.14f}, {"TouchControls/Crouch", 0.75875f, 0.14f},
                        {"TouchControls/Jump", 0.854375f, 0.14f}};
    const shadeon::Camera& gui = *world.find("TouchControls/GuiCamera")->getComponent<shadeon::Camera>();
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{960, 640}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.width = w;
        device.height = h;
        frames(1);
        for (const Pin& p : pins) {
            const Vec3 v = gui.worldToViewportPoint(world.find(p.path)->transform().position());
            EXPECT_NEAR(v.x, p.x, 1e-4f) << p.path;
            EXPECT_NEAR(v.y, p.y, 1e-4f) << p.path;
        }
    }
}

class TiltTest : public ScreenLayoutTest {
protected:
    MobileScreenOrientation& tilt(MotionAxial a1, MotionAxial a2, MotionMode mode = MotionMode::Rotation) {
        target = &world.createObject("View");
        shadeon::SceneObject& o = world.createObject("Orientation");
        // Axes, mode and target are filled in before activation, since the orientation request
        // already happens by the time this helper returns.
        o.setActive(false);
        MobileScreenOrientation& m = o.addComponent<MobileScreenOrientation>();
        m.motionAxial1 = a1;
        m.motionAxial2 = a2;
        m.motionMode = mode;
        m.tager = target;
        o.setActive(true);
        return m;
    }
    // Points at the "View" object of the latest tilt() call and is null before the first. The
    // world owns the object.
    shadeon::SceneObject* target = nullptr;
};

TEST_F(TiltTest, AsksForLandscapeLeftWhenCreated) {
    // The orientation must differ beforehand, or the check after creation would pass without any
    // request. No frame runs in between, so the request cannot wait for an update.
    EXPECT_NE(world.app().screenOrientation(), shadeon::ScreenOrientation::LandscapeLeft);
    tilt(MotionAxial::y, MotionAxial::None);
    EXPECT_EQ(world.app().screenOrientation(), shadeon::ScreenOrientation::LandscapeLeft);
}

TEST_F(TiltTest, GoalAnglesForEachAxisPair) {
    struct Case {
        MotionAxial a1, a2;
        Vec3 reverse;
        Vec3 goal;  // after one frame with the reading (0.5, 0.5, 0.5): 10 % of the way
    };
    using A = MotionAxial;
    // A reading of 0.5 has a full goal of 10 degrees, so the first frame's tenth is 1 degree,
    // positive for x and negative for y, with z depending on the pair. Swapping x and y gives the
    // same result, a reverse gain of -1 flips the sign, and None first, All with None or an axis
    // paired with itself gives no goal.
    const Case cases[] = {
        {A::y, A::None, {1, 1, 1}, {0, -1, 0}},
        {A::x, A::None, {1, 1, 1}, {1, 0, 0}},
        {A::x, A::None, {-1, 1, 1}, {-1, 0, 0}},
        {A::z, A::None, {1, 1, 1}, {0, 0, -1}},
        {A::x, A::y, {1, 1, 1}, {1, -1, 0}},
        {A::y, A::x, {1, 1, 1}, {1, -1, 0}},
        {A::z, A::x, {1, 1, 1}, {1, 0, -1}},
        {A::y, A::z, {1, 1, 1}, {0, -1, -1}},
        {A::All, A::All, {1, 1, 1}, {1, -1, 1}},  // no minus on the roll in this pair
        {A::None, A::x, {1, 1, 1}, {0, 0, 0}},
        {A::All, A::None, {1, 1, 1}, {0, 0, 0}},
        {A::x, A::x, {1, 1, 1}, {0, 0, 0}},
    };
    device.tilt = {0.5f, 0.5f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.a1)) + "," + std::to_string(static_cast<int>(c.a2)));
        MobileScreenOrientation& m = tilt(c.a1, c.a2);
        m.ReversePosition = c.reverse;
        frames(1);
        EXPECT_NEAR(m.goalAngles().x, c.goal.x, 1e-5f);
        EXPECT_NEAR(m.goalAngles().y, c.goal.y, 1e-5f);
        EXPECT_NEAR(m.goalAngles().z, c.goal.z, 1e-5f);
        // Switched off so that this case's component no longer runs beside the next one, which
        // gets its own target.
        m.object().setActive(false);
    }
}

TEST_F(TiltTest, TheTargetMovesTowardTheGoalsByFrameTimeTimesSensitivity) {
    MobileScreenOrientation& m = tilt(MotionAxial::y, MotionAxial::None);
    device.tilt = {0.5f, 0, 0};
    frames(1);
    // After one frame the goal is -1 degree, and the target covers sensitivity 15 × 1/60 s = 0.25
    // of the way to it from rest.
    const Quat expected = Quat::lerp(Quat::identity(), Quat::euler(0, -1, 0), 15.0f / 60);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of the components.
    EXPECT_GT(std::abs(Quat::dot(target->transform().localRotation(), expected)), 0.9999999f);
    EXPECT_EQ(m.reading(), (Vec3{0.5f, 0, 0}));

    // The goals keep closing 10 % per frame: -20 × 0.5 = -10 degrees in the end.
    frames(120);
    // What remains shrinks by a factor of 0.9 per frame, so after 121 frames it is far below the
    // tolerance.
    EXPECT_NEAR(m.goalAngles().y, -10, 1e-3f);
    // Euler angles are read back in the range from 0 to 360, so -10 degrees appears as 350.
    EXPECT_NEAR(target->transform().localEuler().y, 350, 0.01f);
}

TEST_F(TiltTest, PositionModeDriftsAndALargeRateJumpsToTheGoal) {
    MobileScreenOrientation& m = tilt(MotionAxial::x, MotionAxial::y, MotionMode::Postion);
    m.setUp.sensitivity = 60;  // frame time × 60 = 1 at 60 fps
    device.tilt = {0.5f, 0.5f, 0};
    // An interpolation fraction of 1 leaves no remainder, so the position can be compared exactly
    // after a single frame.
    frames(1);
    // Goals (1, -1, 0) -> position (T.y, -T.x, T.z) × 1.5.
    EXPECT_EQ(target->transform().localPosition(), (Vec3{-1.5f, -1.5f, 0}));
    EXPECT_EQ(target->transform().localRotation(), Quat::identity());
}

TEST_F(TiltTest, PairNoneNoneAndNoTargetLeaveEverythingAlone) {
    MobileScreenOrientation& m = tilt(MotionAxial::None, MotionAxial::None, MotionMode::All);
    // A start away from zero makes it visible if the empty goals were written to the target as a
    // position.
    target->transform().setLocalPosition({1, 2, 3});
    device.tilt = {1, 1, 1};
    frames(5);
    EXPECT_EQ(target->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(m.goalAngles(), Vec3::zero());
    m.tager = nullptr;
    // A real axis is chosen now, so the missing target is the remaining reason for the goals to
    // stay at zero. With a target, a reading of 1 would give -2 degrees in the first frame.
    m.motionAxial1 = MotionAxial::y;
    frames(2);
    EXPECT_EQ(m.goalAngles(), Vec3::zero());
}

}  // namespace
