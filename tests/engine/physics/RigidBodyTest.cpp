// Rigid bodies: gravity, landing, kinematic and script control, forces, torques, velocity changes
// and sleep.
#include <cmath>

#include "PhysicsFixture.h"

namespace shadeon::test {
namespace {

class RigidBodyTest : public PhysicsTest {
protected:
    RigidBody& crate(Vec3 position, float mass = 1) {
        SceneObject& o = object("Crate", position);
        o.addComponent<BoxCollider>();
        RigidBody& body = o.addComponent<RigidBody>();
        body.setMass(mass);
        return body;
    }
};

TEST_F(RigidBodyTest, FallsUnderGravityAndComesToRestOnABox) {
    floor();
    RigidBody& body = crate({0, 5, 0});
    fixedSteps(25);  // 0.5 s of free fall
    const float fallen = 5 - body.transform().position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.05f);

    fixedSteps(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);  // resting on the floor's top
    EXPECT_NEAR(body.velocity().length(), 0.0f, 0.05f);
    EXPECT_NEAR(body.transform().up().y, 1.0f, 1e-3f);  // landed flat, did not tip
}

TEST_F(RigidBodyTest, KinematicAndWeightlessBodiesStayPut) {
    RigidBody& kinematic = crate({0, 5, 0});
    kinematic.setKinematic(true);
    RigidBody& weightless = crate({3, 5, 0});
    weightless.setUseGravity(false);
    fixedSteps(50);
    EXPECT_NEAR(kinematic.transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(weightless.transform().position().y, 5.0f, 1e-5f);

    // Scripts move kinematic bodies; a dynamic body resting on one is carried up with it.
    RigidBody& rider = crate({0, 6.05f, 0});
    fixedSteps(20);
    for (int i = 0; i < 50; ++i) {
        kinematic.transform().setPosition(kinematic.transform().position() + Vec3{0, 0.02f, 0});
        fixedSteps();
    }
    EXPECT_NEAR(kinematic.transform().position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(rider.transform().position().y, 7.0f, 0.05f);
}

TEST_F(RigidBodyTest, ForcesImpulsesAndVelocityChanges) {
    RigidBody& body = crate({0, 0, 0}, 2);
    body.setUseGravity(false);
    body.addForce({10, 0, 0});  // 10 N on 2 kg for one 0.02 s step: 0.1 m/s
    fixedSteps();
    EXPECT_NEAR(body.velocity().x, 0.1f, 1e-4f);
    fixedSteps();
    EXPECT_NEAR(body.velocity().x, 0.1f, 1e-4f);  // the force acted for one step only

    body.addImpulse({0, 0, 2});  // 2 N s on 2 kg
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-4f);
    body.changeVelocity({0, 3, 0});  // whatever the mass
    EXPECT_NEAR(body.velocity().y, 3.0f, 1e-4f);
    body.setVelocity({});

    // A force off the centre turns the body as well.
    body.addForceAt({0, 0, 100}, {0.5f, 0, 0});
    fixedSteps();
    EXPECT_GT(body.angularVelocity().length(), 0.1f);
    body.setAngularVelocity({});
    body.setFreezeRotation(true);
    body.addForceAt({0, 0, 100}, {0.5f, 0, 0});
    fixedSteps();
    EXPECT_NEAR(body.angularVelocity().length(), 0.0f, 1e-6f);
}

TEST_F(RigidBodyTest, TorqueTurnsABodyAndARestingBodySleepsUntilWokenOrPushed) {
    RigidBody& spinner = crate({0, 10, 0}, 2);
    spinner.setUseGravity(false);
    spinner.addTorque({0, 1, 0});  // 1 N m for one 0.02 s step on a 1 m cube of 2 kg (I = 1/3 kg m²)
    fixedSteps();
    EXPECT_NEAR(spinner.angularVelocity().y, 0.06f, 0.003f);
    EXPECT_NEAR(std::hypot(spinner.angularVelocity().x, spinner.angularVelocity().z), 0.0f, 1e-5f);
    EXPECT_NEAR(spinner.velocity().length(), 0.0f, 1e-6f);  // a torque does not push

    floor();
    RigidBody& body = crate({5, 0.5f, 0}, 2);
    const auto sleepWithin = [&](int steps) {
        for (int i = 0; i < steps && !body.isSleeping(); ++i) fixedSteps();
        return body.isSleeping();
    };
    ASSERT_TRUE(sleepWithin(400));
    body.wakeUp();
    EXPECT_FALSE(body.isSleeping());
    ASSERT_TRUE(sleepWithin(400));
    body.addTorque({0, 100, 0});  // wakes it, and is far more than the floor's friction holds
    EXPECT_FALSE(body.isSleeping());
    fixedSteps();
    EXPECT_GT(body.angularVelocity().y, 1.0f);
}

TEST_F(RigidBodyTest, PosesGoBackToTransformsAndScriptsMayPlaceBodies) {
    RigidBody& body = crate({0, 0, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    fixedSteps(50);  // one second
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-3f);
    body.transform().setPosition({10, 2, 0});
    fixedSteps(10);
    EXPECT_NEAR(body.transform().position().x, 10.2f, 1e-3f);  // moved from where it was put, velocity kept
    EXPECT_NEAR(body.transform().position().y, 2.0f, 1e-4f);

    // Drag slows it: speed shrinks by exp(-drag t).
    body.setDrag(1);
    fixedSteps(50);
    EXPECT_NEAR(body.velocity().x, std::exp(-1.0f), 0.02f);
}

TEST_F(RigidBodyTest, SettingsKeptWhileDisabledAndChildCollidersShapeTheBody) {
    floor();
    SceneObject& table = object("Table", {0, 3, 0});
    RigidBody& body = table.addComponent<RigidBody>();
    // Two legs as child colliders: it lands on them.
    for (float x : {-1.0f, 1.0f}) {
        BoxCollider& leg = box("Leg", {x, 3, 0}, {0.2f, 1, 0.2f});
        leg.transform().setParent(&table.transform());
    }
    fixedSteps(150);
    EXPECT_NEAR(table.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(table.transform().up().y, 1.0f, 1e-3f);

    body.setEnabled(false);
    body.setVelocity({0, 5, 0});
    body.setEnabled(true);
    EXPECT_NEAR(body.velocity().y, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace shadeon::test
