// The floating motor: hovering at its height over the ground, moving along its own axes by its
// input, and falling where there is no ground within reach.
#include <gtest/gtest.h>

#include "core/SceneObject.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "vehicles/M_FloatingVehicleMotor.h"

namespace vehicletest {
namespace {

using shadeon::Vec3;
using shadeon::game::M_FloatingVehicleMotor;

// Runs the motor in a bare world with physics, stepped 0.02 s at a time, so 50 steps make one
// second. The hovering tests lay down ground, let a craft settle over it and only then write a
// move input, so what they measure starts from rest. Results are read from the object's position
// and the motor's hovering flag.
class FloatingMotorTest : public ::testing::Test {
protected:
    M_FloatingVehicleMotor& craft(Vec3 position, float yaw = 0) {
        shadeon::SceneObject& o = world.createObject("Craft");
        o.transform().setPositionAndRotation(position, shadeon::Quat::euler(0, yaw, 0));
        o.addComponent<shadeon::BoxCollider>().setSize({1.5f, 0.4f, 2});
        body = &o.addComponent<shadeon::RigidBody>();
        body->setMass(100);
        // Keeps the yaw given above, so the craft's own axes point the same way for a whole run.
        body->setFreezeRotation(true);
        body->setDrag(1);
        return o.addComponent<M_FloatingVehicleMotor>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02);
    }

    shadeon::World world;
    // Takes the world by reference, so it has to be declared after it; it is then also destroyed
    // before it.
    shadeon::PhysicsWorld physics{world};
    shadeon::RigidBody* body = nullptr;
};

TEST_F(FloatingMotorTest, HoversAtItsHeightAndMovesAlongItsOwnAxes) {
    struct Case {
        float yaw;
        Vec3 input;
        Vec3 heading;
    };
    // At yaw 90 the craft's own +z points along world +x. The input of -3 must cover the same
    // distance as an input of 1, so its size may not scale the thrust.
    for (Case c : {Case{0, {0, 0, 1}, {0, 0, 1}}, Case{90, {0, 0, 1}, {1, 0, 0}}, Case{0, {-3, 0, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " input " << c.input.x << "," << c.input.z);
        // One unit thick and centred at y = -0.5, the floor has its top at y = 0, so the craft's y
        // reads directly as its height.
        world.createObject("Floor").addComponent<shadeon::BoxCollider>().setSize({400, 1, 400});
        world.find("Floor")->transform().setPosition({0, -0.5f, 0});
        M_FloatingVehicleMotor& motor = craft({0, 2, 0}, c.yaw);
        motor.hoverHeight = 1.2f;
        steps(150);
        EXPECT_TRUE(motor.isHovering());
        EXPECT_NEAR(motor.transform().position().y, 1.2f, 0.02f);

        motor.inputMoveDirection = c.input;
        const Vec3 start = motor.transform().position();
        steps(50);
        const Vec3 moved = motor.transform().position() - start;
        // Thrust 10 m/s^2 against a drag of 1/s: 10 (t - (1 - e^-t)) = 3.68 m in the first second.
        EXPECT_NEAR(Vec3::dot(moved, c.heading), 3.68f, 0.15f);
        // Taking out the part along the heading leaves sideways and vertical drift.
        EXPECT_NEAR((moved - c.heading * Vec3::dot(moved, c.heading)).length(), 0, 0.05f);
        EXPECT_NEAR(motor.transform().position().y, 1.2f, 0.05f);
        // Both go at once, so the next case finds its own floor by name and hovers over nothing
        // else.
        world.destroyNow(*world.find("Floor"));
        world.destroyNow(motor.object());
    }
}

TEST_F(FloatingMotorTest, FallsWhereNoGroundIsWithinReach) {
    // A ledge ending at z = 2: hovering over it, then over the drop.
    shadeon::SceneObject& ledge = world.createObject("Ledge");
    // 20 long and centred at z = -8, it spans z = -18 to 2.
    ledge.transform().setPosition({0, -0.5f, -8});
    ledge.addComponent<shadeon::BoxCollider>().setSize({20, 1, 20});
    M_FloatingVehicleMotor& motor = craft({0, 1.5f, 0});
    steps(100);
    ASSERT_TRUE(motor.isHovering());
    // By the distance formula of the test above, the craft passes the edge after about 0.7 s,
    // which leaves some 1.3 s of the run for the fall.
    motor.inputMoveDirection = {0, 0, 1};
    steps(100);
    EXPECT_FALSE(motor.isHovering());
    EXPECT_LT(motor.transform().position().y, -1);
}

// There is no floor here either, so staying at y = 3 shows that neither gravity nor thrust acts.
TEST_F(FloatingMotorTest, WithoutARigidBodyNothingMoves) {
    shadeon::SceneObject& o = world.createObject("Sled");
    o.transform().setPosition({0, 3, 0});
    M_FloatingVehicleMotor& motor = o.addComponent<M_FloatingVehicleMotor>();
    motor.inputMoveDirection = {0, 0, 1};
    steps(20);
    EXPECT_FALSE(motor.isHovering());
    EXPECT_EQ(o.transform().position(), (Vec3{0, 3, 0}));
}

}  // namespace
}  // namespace vehicletest
