// The camera spring: critically damped settling (no overshoot, the decay of its stated smoothing
// time), shorter-arc turning, impulses from the hub's movement and look events and their decay,
// the enable step's placement, and the regular camera that never steps its spring.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "player/FPS_Events.h"
#include "player/M_RegularCamera.h"
#include "player/O_Spring.h"

using namespace shadeon::game;

namespace {

using shadeon::Vec3;

class SpringTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        spring.trans = &world.createObject("View").transform();
        spring.targetTrans = &world.createObject("Rest").transform();
    }
    void TearDown() override { shadeon::resetStaticState(); }
    shadeon::Transform& view() { return *spring.trans; }
    shadeon::Transform& rest() { return *spring.targetTrans; }

    shadeon::World world;
    O_Spring::SimpleSpring spring;
};

TEST_F(SpringTest, PositionSettlesCriticallyDampedWithoutOvershoot) {
    view().setPosition({1, 0, 0});
    const float dt = 1.0f / 60;
    float previous = 1;
    float atSmoothTime = 0, atFiveTimes = 0;
    for (int i = 1; i <= 60; ++i) {
        spring.FixPosition(dt);
        const float x = view().position().x;
        EXPECT_GE(x, 0) << "overshoot at step " << i;
        EXPECT_LE(x, previous) << "step " << i;
        previous = x;
        if (i == 12) atSmoothTime = x;  // 0.2 s
        if (i == 60) atFiveTimes = x;   // 1 s
    }
    // Critical damping with ω = 2 / T leaves (1 + ωt) e^(-ωt) of the distance: 3e^-2 at t = T.
    EXPECT_NEAR(atSmoothTime, 3 * std::exp(-2.0f), 0.01f);
    EXPECT_LT(atFiveTimes, 1e-3f);
}

TEST_F(SpringTest, RotationFollowsAlongTheShorterArc) {
    view().setEuler({0, 350, 0});
    rest().setEuler({0, 10, 0});
    for (int i = 0; i < 5; ++i) {
        spring.FixPosition(1.0f / 60);
        const float y = view().euler().y;
        EXPECT_TRUE(y > 349.9f || y < 10.01f) << "turned the long way: " << y;
    }
    for (int i = 0; i < 60; ++i) spring.FixPosition(1.0f / 60);
    EXPECT_NEAR(view().euler().y, 10, 0.05f);
}

TEST_F(SpringTest, AtRestWithoutInputAStepChangesNothing) {
    view().setPosition({0, 1.5f, 0});
    rest().setPosition({0, 1.5f, 0});
    view().setEuler({10, 20, 0});
    rest().setEuler({10, 20, 0});
    const shadeon::Quat before = view().rotation();
    spring.FixPosition(1.0f / 60);
    EXPECT_EQ(view().position(), (Vec3{0, 1.5f, 0}));
    EXPECT_EQ(view().rotation(), before);
}

TEST_F(SpringTest, HubInputBecomesImpulsesThatDecayByTheirLimitPerStep) {
    spring.Enable();
    FPS_Events::InputMovementVector({0, 0, 1});
    EXPECT_NEAR(spring.movementForces.z, -1.0f / 350, 1e-7f);
    FPS_Events::InputRotationVector({5, 0, 0});
    EXPECT_NEAR(spring.rotationForces.y, -0.2f, 1e-6f);  // yaw drives the local y angle
    FPS_Events::InputRotationVector({0, -75, 0});
    EXPECT_NEAR(spring.rotationForces.x, 3, 1e-5f);      // pitch the local x angle

    // One step removes the small movement impulse and 1 of the rotation impulse.
    spring.FixPosition(1.0f / 60);
    EXPECT_EQ(spring.movementForces, Vec3::zero());
    EXPECT_NEAR(spring.rotationForces.length(), std::sqrt(9.04f) - 1, 1e-4f);
    spring.FixPosition(1.0f / 60);
    spring.FixPosition(1.0f / 60);
    EXPECT_GT(spring.rotationForces.length(), 0);
    spring.FixPosition(1.0f / 60);
    EXPECT_EQ(spring.rotationForces, Vec3::zero());

    // The impulse shows as a push that the smoothing then takes back.
    FPS_Events::InputRotationVector({-250, 0, 0});  // +10 degrees about y
    spring.FixPosition(1.0f / 60);
    EXPECT_GT(view().euler().y, 1);
    spring.Disable();
    const Vec3 pending = spring.rotationForces;
    FPS_Events::InputRotationVector({5, 0, 0});
    EXPECT_EQ(spring.rotationForces, pending);  // unsubscribed: nothing more collects
}

TEST_F(SpringTest, AZeroDivisorTakesNoImpulseInsteadOfAnInfiniteOne) {
    spring.inputVectorMovementDivide = 0;
    spring.inputVectorRotationDivide = 0;
    spring.Enable();
    FPS_Events::InputMovementVector({0, 0, 1});
    FPS_Events::InputRotationVector({5, 5, 0});
    spring.FixPosition(1.0f / 60);
    EXPECT_EQ(spring.movementForces, Vec3::zero());
    EXPECT_EQ(spring.rotationForces, Vec3::zero());
    EXPECT_EQ(view().position(), Vec3::zero());
}

TEST_F(SpringTest, EnablingTwiceSubscribesTwiceUntilDisabledTwice) {
    spring.Enable();
    spring.Enable();
    FPS_Events::InputRotationVector({5, 0, 0});
    EXPECT_NEAR(spring.rotationForces.y, -0.4f, 1e-6f);
    spring.Disable();
    FPS_Events::InputRotationVector({5, 0, 0});
    EXPECT_NEAR(spring.rotationForces.y, -0.6f, 1e-6f);
    spring.Disable();
    FPS_Events::InputRotationVector({5, 0, 0});
    EXPECT_NEAR(spring.rotationForces.y, -0.6f, 1e-6f);
}

TEST_F(SpringTest, RegularCameraPlacesTheViewWhenEnabledAndThenNeverMovesIt) {
    shadeon::SceneObject& holder = world.createObject("Holder");
    holder.transform().setPosition({0, 1, 0});
    shadeon::SceneObject& cam = world.createObject("Camera", &holder.transform());
    cam.transform().setLocalPosition({0, 0.5f, 0});
    shadeon::SceneObject& restObj = world.createObject("Rest", &holder.transform());
    restObj.transform().setLocalPosition({0.1f, 0.6f, 0});
    restObj.transform().setEuler({0, 30, 0});
    shadeon::SceneObject& rig = world.createObject("Rig");
    rig.setActive(false);
    M_RegularCamera& c = rig.addComponent<M_RegularCamera>();
    c.simpleSpring.trans = &cam.transform();
    c.simpleSpring.targetTrans = &restObj.transform();
    c.simpleSpring.targetParentTrans = &holder.transform();
    rig.setActive(true);

    // The enable step: the parent back on the recorded start, the view on its rest pose.
    EXPECT_EQ(c.simpleSpring.startingPosition, (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(holder.transform().localPosition(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(cam.transform().localPosition(), (Vec3{0.1f, 0.6f, 0}));
    EXPECT_NEAR(cam.transform().euler().y, 30, 1e-3f);

    const Vec3 placed = cam.transform().position();
    for (int i = 0; i < 10; ++i) {
        FPS_Events::InputMovementVector({1, 0, 1});
        FPS_Events::InputRotationVector({20, 10, 0});
        world.step(1.0 / 60);
    }
    EXPECT_EQ(cam.transform().position(), placed);
    EXPECT_NEAR(cam.transform().euler().y, 30, 1e-3f);
    EXPECT_GT(c.simpleSpring.rotationForces.length(), 1);  // collected, never applied
    rig.setActive(false);
    EXPECT_TRUE(FPS_Events::OnInputRotationVector.empty());
}

}  // namespace
