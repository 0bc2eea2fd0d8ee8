// The stand-alone look and walk scripts: MouseLook's smoothing and clamps, with and without a
// body; PlayerMovement walking relative to its view, braking by at most its ground control,
// standing upright under a tilted gravity, and jumping only from the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "LookRig.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/MouseLook.h"
#include "input/PlayerMovement.h"
#include "physics/Physics.h"

using namespace shadeon::game;

namespace {

using shadeon::Vec2;
using shadeon::Vec3;

class MouseLookTest : public inputtest::LookRigTest {
protected:
    MouseLook& look(Vec2 smoothing, Vec2 clampDegrees = {360, 180}, shadeon::SceneObject* body = nullptr) {
        shadeon::SceneObject& o = world.createObject("View");
        o.setActive(false);
        MouseLook& m = o.addComponent<MouseLook>();
        m.Smoothing = smoothing;
        m.sensitivity = {1, 1};
        m.clampInDegrees = clampDegrees;
        m.characterBody = body;
        o.setActive(true);
        return m;
    }
};

TEST_F(MouseLookTest, SmoothingMovesTheDeltaPartOfTheWayEachFrame) {
    struct Case {
        Vec2 smoothing;
        float afterOne, afterTwo;  // accumulated yaw after frames of Mouse X = 4
    };
    // delta = 4 × smoothing; smoothed += (delta - smoothed) / smoothing.
    const Case cases[] = {{{1, 1}, 4, 8}, {{2, 2}, 4, 4 + 6}, {{4, 4}, 4, 4 + 7}};
    device.axes = {{"Mouse X", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smoothing.x);
        MouseLook& m = look(c.smoothing);
        frames(1);
        EXPECT_NEAR(m.mouseAbsolute().x, c.afterOne, 1e-4f);
        frames(1);
        EXPECT_NEAR(m.mouseAbsolute().x, c.afterTwo, 1e-4f);
        m.object().setActive(false);
    }
}

TEST_F(MouseLookTest, VerticalStaysWithinHalfItsRangeFromTheNextFrameAndHorizontalIsFree) {
    MouseLook& m = look({1, 1});
    m.transform().setLocalEuler({0, 30, 0});
    frames(1);  // start-up takes the pose as the target direction
    device.axes = {{"Mouse X", 100}, {"Mouse Y", 50}};
    frames(2);  // 100 asked: used so, then clamped
    EXPECT_EQ(m.mouseAbsolute().y, 90);
    EXPECT_NEAR(m.transform().forward().y, std::sin(100 * 3.14159265f / 180), 1e-4f);
    frames(3);
    EXPECT_EQ(m.mouseAbsolute().y, 90);
    EXPECT_NEAR(m.mouseAbsolute().x, 500, 1e-3f);
    device.axes = {};
    frames(1);
    // Looking straight up; yaw 30 + 500 = 170 about the world up.
    const Vec3 fwd = m.transform().forward();
    EXPECT_NEAR(fwd.y, 1, 1e-3f);
    const Vec3 up = m.transform().up();
    EXPECT_NEAR(std::atan2(-up.x, -up.z) * 180 / 3.14159265f, 170, 0.05f);

    MouseLook& clamped = look({1, 1}, {90, 180});
    device.axes = {{"Mouse X", 100}};
    frames(1);
    EXPECT_EQ(clamped.mouseAbsolute().x, 45);
}

TEST_F(MouseLookTest, WithABodyTheBodyYawsAndTheViewOnlyPitches) {
    shadeon::SceneObject& body = world.createObject("Body");
    MouseLook& m = look({1, 1}, {360, 180}, &body);
    frames(1);
    device.axes = {{"Mouse X", 20}, {"Mouse Y", 10}};
    frames(1);
    EXPECT_NEAR(body.transform().localEuler().y, 20, 1e-3f);
    EXPECT_NEAR(m.transform().localEuler().y, 0, 1e-3f);
    EXPECT_NEAR(m.transform().localEuler().x, 350, 1e-3f);  // up 10
}

class PlayerMovementTest : public inputtest::LookRigTest {
protected:
    void SetUp() override {
        LookRigTest::SetUp();
        shadeon::SceneObject& f = world.createObject("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<shadeon::BoxCollider>().setSize({100, 1, 100});
    }
    PlayerMovement& walker(Vec3 at, Vec3 gravity = {0, -9.81f, 0}) {
        shadeon::SceneObject& o = world.createObject("Walker");
        o.transform().setPosition(at);
        o.addComponent<shadeon::BoxCollider>().setSize({1, 2, 1});
        body = &o.addComponent<shadeon::RigidBody>();
        PlayerMovement& p = o.addComponent<PlayerMovement>();
        p.Gravity = gravity;
        view = &world.createObject("View", &o.transform()).transform();
        p.LookTransform = view;
        return p;
    }
    // 50 fps: one physics step per frame.
    void steps(int n) { frames(n, 0.02); }

    shadeon::RigidBody* body = nullptr;
    shadeon::Transform* view = nullptr;
};

TEST_F(PlayerMovementTest, StartsWithoutEngineGravityOrPhysicsRotationAndWalksAlongItsView) {
    // Hovering over the floor within its probe, so no contact friction adds to its own braking.
    PlayerMovement& p = walker({0, 1.5f, 0}, {0, -1e-4f, 0});
    p.GroundHeight = 2;
    steps(1);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->freezeRotation());
    view->setLocalEuler({0, 90, 0});  // the view looks along +x
    device.axes = {{"Vertical", 1}};
    steps(30);
    EXPECT_NEAR(body->velocity().x, 8, 0.01f);
    EXPECT_NEAR(body->velocity().z, 0, 0.01f);
    // Released: braked by at most GroundControl (1 m/s) per step.
    device.axes = {{"Vertical", 0}};
    steps(1);
    EXPECT_NEAR(body->velocity().x, 7, 0.01f);
}

TEST_F(PlayerMovementTest, TurnsUprightAgainstATiltedGravity) {
    const float a = 30 * 3.14159265f / 180;
    const Vec3 gravity{-9.81f * std::sin(a), -9.81f * std::cos(a), 0};
    PlayerMovement& p = walker({0, 20, 0}, gravity);
    p.GroundHeight = 0.1f;
    steps(120);
    const Vec3 up = p.transform().up();
    EXPECT_GT(Vec3::dot(up, -gravity.normalized()), 0.9999f);
    // It falls along the tilted gravity, not straight down.
    EXPECT_LT(body->velocity().x, -1);
}

TEST_F(PlayerMovementTest, WithoutGravityTheBodyKeepsItsRotation) {
    PlayerMovement& p = walker({0, 5, 0}, Vec3::zero());
    p.transform().setEuler({20, 30, 0});
    steps(10);
    EXPECT_EQ(p.transform().rotation(), shadeon::Quat::euler(20, 30, 0));
    EXPECT_FALSE(std::isnan(p.transform().position().y));
}

TEST_F(PlayerMovementTest, JumpsFromTheGroundAndAJumpAskedInTheAirLapses) {
    PlayerMovement& p = walker({0, 1.05f, 0});
    steps(10);
    ASSERT_NEAR(body->velocity().y, 0, 0.3f);
    device.held = {shadeon::Key::Space};
    steps(1);  // the press is seen in this frame's handlers
    device.held = {};
    steps(1);
    EXPECT_GT(body->velocity().y, 4);

    // In the air: the press is pending until the next step, then lapses without a jump.
    steps(5);
    const float falling = body->velocity().y;
    device.held = {shadeon::Key::Space};
    steps(1);
    EXPECT_TRUE(p.jumpPending());
    device.held = {};
    steps(1);
    EXPECT_FALSE(p.jumpPending());
    EXPECT_LT(body->velocity().y, falling);
}

}  // namespace
