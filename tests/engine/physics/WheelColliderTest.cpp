// Wheel colliders: the suspension carrying the body, torque, spin, steering and brakes, the
// wheel's pose, and what a wheel stands on.
#include <cmath>
#include <cstring>
#include <vector>

#include "PhysicsFixture.h"

namespace shadeon::test {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kRadius = 0.3f;
constexpr float kRest = 0.3f;
constexpr float kPi = 3.14159265f;

// A cart: the body's origin (its centre of mass) at the height of the wheels' mounts, a shell
// above it, and four wheels 0.75 m to each side and 0.85 m ahead and behind (FL, FR, BL, BR).
struct Cart {
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    Transform& transform() const { return body->transform(); }
    float forwardSpeed() const { return Vec3::dot(body->velocity(), transform().forward()); }
    void setTorque(float torque) const {
        for (WheelCollider* w : wheels) w->setMotorTorque(torque);
    }
    void setBrake(float torque) const {
        for (WheelCollider* w : wheels) w->setBrakeTorque(torque);
    }
    void steer(float degrees) const {
        wheels[0]->setSteerAngle(degrees);
        wheels[1]->setSteerAngle(degrees);
    }
};

Cart buildCart(World& world, Vec3 position, float yaw = 0, float mass = 200, float stiffness = 20000) {
    Cart cart;
    SceneObject& root = world.createObject("Cart");
    root.transform().setPositionAndRotation(position, Quat::euler(0, yaw, 0));
    cart.body = &root.addComponent<RigidBody>();
    cart.body->setMass(mass);
    SceneObject& shell = world.createObject("Shell", &root.transform());
    shell.transform().setLocalPosition({0, 0.3f, 0});
    shell.addComponent<BoxCollider>().setSize({1.4f, 0.4f, 2.4f});
    for (Vec3 mount : {Vec3{-0.75f, 0, 0.85f}, Vec3{0.75f, 0, 0.85f}, Vec3{-0.75f, 0, -0.85f}, Vec3{0.75f, 0, -0.85f}}) {
        SceneObject& w = world.createObject("Wheel", &root.transform());
        w.transform().setLocalPosition(mount);
        WheelCollider& wheel = w.addComponent<WheelCollider>();
        wheel.setRadius(kRadius);
        wheel.setSuspensionRestLength(kRest);
        wheel.setSuspensionStiffness(stiffness);
        cart.wheels.push_back(&wheel);
    }
    return cart;
}

class WheelColliderTest : public PhysicsTest {
protected:
    // A cart resting on a wide floor (top at y = 0) after a second of settling.
    Cart settledCart(float yaw = 0, float mass = 200, float stiffness = 20000) {
        floor(400);
        Cart cart = buildCart(world, {0, 0.6f, 0}, yaw, mass, stiffness);
        fixedSteps(50);
        return cart;
    }
};

TEST_F(WheelColliderTest, TheSuspensionCarriesTheBodyAtItsSpringLength) {
    // Stiffness is in N/m whatever the body weighs: a quarter of the weight on each wheel
    // compresses its spring by m g / 4 / k.
    struct Case {
        float mass, stiffness;
    };
    for (Case c : {Case{200, 20000}, Case{400, 20000}, Case{200, 40000}, Case{50, 5000}}) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg on " << c.stiffness << " N/m");
        World w;
        PhysicsWorld p(w);
        w.createObject("Floor").addComponent<BoxCollider>().setSize({40, 1, 40});
        w.find("Floor")->transform().setPosition({0, -0.5f, 0});
        const Cart cart = buildCart(w, {0, 0.6f, 0}, 0, c.mass, c.stiffness);
        for (int i = 0; i < 100; ++i) w.step(0.02);

        const float load = c.mass * kGravity / 4;
        const float length = kRest - load / c.stiffness;
        EXPECT_NEAR(cart.transform().position().y, kRadius + length, 2e-3f);
        for (const WheelCollider* wheel : cart.wheels) {
            EXPECT_TRUE(wheel->isGrounded());
            EXPECT_EQ(wheel->attachedBody(), cart.body);
            EXPECT_NEAR(wheel->load(), load, load * 0.01f);
            EXPECT_NEAR(wheel->suspensionLength(), length, 2e-3f);
            // The wheel's centre is one radius above the ground, under its mount.
            const WheelPose pose = wheel->pose();
            const Vec3 mount = wheel->transform().position();
            EXPECT_NEAR(pose.position.y, kRadius, 2e-3f);
            EXPECT_NEAR(pose.position.x, mount.x, 1e-4f);
            EXPECT_NEAR(pose.position.z, mount.z, 1e-4f);
        }
    }
}

TEST_F(WheelColliderTest, AWheelInTheAirHangsAtItsRestLength) {
    floor(40);
    const Cart cart = buildCart(world, {0, 3, 0});
    fixedSteps(5);
    for (const WheelCollider* wheel : cart.wheels) {
        EXPECT_FALSE(wheel->isGrounded());
        EXPECT_EQ(wheel->load(), 0.0f);
        EXPECT_FLOAT_EQ(wheel->suspensionLength(), kRest);
        EXPECT_NEAR(wheel->pose().position.y, wheel->transform().position().y - kRest, 1e-4f);
    }
    // It lands on its wheels, not on its shell.
    fixedSteps(100);
    for (const WheelCollider* wheel : cart.wheels) EXPECT_TRUE(wheel->isGrounded());
    EXPECT_GT(cart.transform().position().y, kRadius + kRest - 0.05f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesTheBodyAlongItsFacingEveryStep) {
    // Below the tyres' grip the body gains (sum of torque / radius) / mass each second.
    struct Case {
        const char* name;
        float yaw, torque;
        int drivenWheels;
        Vec3 heading;
    };
    const Case cases[] = {
        {"forward", 0, 50, 4, {0, 0, 1}},
        {"turned to +x", 90, 50, 4, {1, 0, 0}},
        {"backward", 0, -50, 4, {0, 0, -1}},
        {"front wheels only", 0, 50, 2, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PhysicsWorld p(w);
        w.createObject("Floor").addComponent<BoxCollider>().setSize({400, 1, 400});
        w.find("Floor")->transform().setPosition({0, -0.5f, 0});
        const Cart cart = buildCart(w, {0, 0.6f, 0}, c.yaw);
        for (int i = 0; i < 50; ++i) w.step(0.02);
        const Vec3 start = cart.transform().position();
        for (int i = 0; i < c.drivenWheels; ++i) cart.wheels[i]->setMotorTorque(c.torque);

        const float acceleration = c.drivenWheels * std::abs(c.torque) / kRadius / 200;
        float speed = 0;
        for (int step = 1; step <= 25; ++step) {
            w.step(0.02);
            const float now = Vec3::dot(cart.body->velocity(), c.heading);
            EXPECT_GT(now, speed) << "step " << step;  // every step pushes
            speed = now;
        }
        EXPECT_NEAR(speed, acceleration * 0.5f, acceleration * 0.5f * 0.03f);
        const Vec3 moved = cart.transform().position() - start;
        EXPECT_NEAR(Vec3::dot(moved, c.heading), acceleration * 0.5f * 0.5f * 0.5f, 0.02f);
        EXPECT_NEAR((moved - c.heading * Vec3::dot(moved, c.heading)).length(), 0.0f, 0.01f);
    }
}

TEST_F(WheelColliderTest, TheTyresGripUpToFrictionTimesTheirLoad) {
    // Far more torque than the tyres can hold: the body gains at most friction * g.
    for (float friction : {0.5f, 1.0f}) {
        SCOPED_TRACE(friction);
        World w;
        PhysicsWorld p(w);
        w.createObject("Floor").addComponent<BoxCollider>().setSize({400, 1, 400});
        w.find("Floor")->transform().setPosition({0, -0.5f, 0});
        const Cart cart = buildCart(w, {0, 0.6f, 0});
        for (WheelCollider* wheel : cart.wheels) wheel->setFriction(friction);
        for (int i = 0; i < 50; ++i) w.step(0.02);
        cart.setTorque(5000);
        for (int i = 0; i < 25; ++i) w.step(0.02);
        EXPECT_LE(cart.forwardSpeed(), friction * kGravity * 0.5f * 1.02f);
        EXPECT_GT(cart.forwardSpeed(), friction * kGravity * 0.5f * 0.6f);
    }
}

TEST_F(WheelColliderTest, WheelsSpinWithTheGroundTheyRollOn) {
    Cart cart = settledCart();
    cart.setTorque(50);
    const float startZ = cart.transform().position().z;
    fixedSteps(59);
    const float before = cart.transform().position().z;
    fixedSteps();
    const float lastStep = cart.transform().position().z - before;
    const float travelled = cart.transform().position().z - startZ;
    for (const WheelCollider* wheel : cart.wheels) {
        // Turns per minute of a wheel rolling as far as the body went in the step, forward positive.
        EXPECT_NEAR(wheel->rpm(), lastStep / 0.02f / (2 * kPi * kRadius) * 60, 0.05f);
        EXPECT_NEAR(wheel->spinAngle(), std::fmod(travelled / kRadius * 180 / kPi, 360.0f), 0.1f);
        // The pose turns about the axle: rolling forward takes the wheel's top towards +z.
        const Quat spin = Quat::euler(wheel->spinAngle(), 0, 0);
        EXPECT_TRUE(wheel->pose().rotation == wheel->transform().rotation() * spin);
    }
    EXPECT_NEAR((Quat::euler(90, 0, 0) * Vec3::up()).z, 1.0f, 1e-5f);

    // Backwards the wheels turn the other way.
    cart.setTorque(-100);
    fixedSteps(120);
    ASSERT_LT(cart.forwardSpeed(), -0.5f);
    for (const WheelCollider* wheel : cart.wheels) EXPECT_LT(wheel->rpm(), 0);
}

TEST_F(WheelColliderTest, SteeringTurnsTheBodyTowardsTheSteeredSide) {
    struct Case {
        float steer;
        int side;  // sign of the sideways drift and of the turn
    };
    for (Case c : {Case{20, 1}, Case{-20, -1}, Case{0, 0}}) {
        SCOPED_TRACE(c.steer);
        World w;
        PhysicsWorld p(w);
        w.createObject("Floor").addComponent<BoxCollider>().setSize({400, 1, 400});
        w.find("Floor")->transform().setPosition({0, -0.5f, 0});
        const Cart cart = buildCart(w, {0, 0.6f, 0});
        for (int i = 0; i < 50; ++i) w.step(0.02);
        cart.steer(c.steer);
        cart.setTorque(60);
        for (int i = 0; i < 100; ++i) w.step(0.02);

        const Vec3 heading = cart.transform().forward();
        const Vec3 p0 = cart.transform().position();
        if (c.side == 0) {
            EXPECT_NEAR(heading.x, 0, 1e-3f);
            EXPECT_NEAR(p0.x, 0, 1e-3f);
        } else {
            EXPECT_GT(heading.x * c.side, 0.2f);
            EXPECT_GT(p0.x * c.side, 0.5f);
        }
        // The steered wheels' pose faces the steered way on the body.
        const Quat steered = cart.transform().rotation() * Quat::euler(0, c.steer, 0);
        const Vec3 wheelForward = cart.wheels[0]->pose().rotation * Quat::euler(-cart.wheels[0]->spinAngle(), 0, 0) *
                                  Vec3::forward();
        EXPECT_NEAR(Vec3::dot(wheelForward, steered * Vec3::forward()), 1.0f, 1e-3f);
        EXPECT_TRUE(cart.wheels[2]->pose().rotation == cart.wheels[2]->transform().rotation() *
                                                            Quat::euler(cart.wheels[2]->spinAngle(), 0, 0));
    }
}

TEST_F(WheelColliderTest, TheBrakeStopsTheBodyAndWinsOverTheMotor) {
    Cart cart = settledCart();
    cart.setTorque(120);
    while (cart.forwardSpeed() < 6) fixedSteps();
    const float speed = cart.forwardSpeed();
    const float startZ = cart.transform().position().z;
    cart.setBrake(1000);  // the motor keeps pushing
    int steps = 0;
    while (cart.forwardSpeed() > 0.01f && steps < 500) {
        fixedSteps();
        ++steps;
    }
    // No faster than the tyres' grip allows (v^2 / 2 g at friction 1), and not much slower.
    const float distance = cart.transform().position().z - startZ;
    EXPECT_GT(distance, speed * speed / (2 * kGravity) * 0.95f);
    EXPECT_LT(distance, speed * speed / (2 * kGravity) * 1.5f);
    fixedSteps(100);
    EXPECT_NEAR(cart.forwardSpeed(), 0, 0.01f);
    EXPECT_NEAR(cart.transform().position().z - startZ, distance, 0.02f);
    for (const WheelCollider* wheel : cart.wheels) EXPECT_NEAR(wheel->rpm(), 0, 0.5f);

    // Released, the motor drives again.
    cart.setBrake(0);
    fixedSteps(25);
    EXPECT_GT(cart.forwardSpeed(), 1);
}

TEST_F(WheelColliderTest, ACartShovedSidewaysByACharacterSettlesAndDrives) {
    // A low, wide shell turns easily about its length: its dampers, strong for its mass, must not
    // rock it from one side to the other every step once something has tipped it.
    floor(400);
    Cart cart = buildCart(world, {0, 0.6f, 0});
    cart.transform().find("Shell")->object().getComponent<BoxCollider>()->setSize({1.3f, 0.35f, 2.3f});
    fixedSteps(50);

    // A character walks into its side; its contacts shove the body along the walk at 2 m/s, as
    // the player's scripts do.
    SceneObject& walker = object("Walker", {-2, 1, 0});
    CharacterController& capsule = walker.addComponent<CharacterController>();
    Recorder& contacts = recorder(walker);
    FixedDriver& walk = walker.addComponent<FixedDriver>();
    walk.step = [&] {
        contacts.contacts.clear();
        capsule.move({0.04f, -0.01f, 0});
        for (const ControllerHit& hit : contacts.contacts)
            if (hit.rigidBody) hit.rigidBody->setVelocity(Vec3{hit.moveDirection.x, 0, hit.moveDirection.z} * 2);
    };
    fixedSteps(40);
    walk.step = nullptr;
    capsule.setEnabled(false);
    ASSERT_GT(cart.transform().position().x, 0.1f);  // it was shoved

    fixedSteps(50);
    EXPECT_LT(cart.body->angularVelocity().length(), 0.01f);
    for (const WheelCollider* wheel : cart.wheels) EXPECT_NEAR(wheel->load(), 200 * kGravity / 4, 20);

    cart.setTorque(150);
    fixedSteps(50);
    EXPECT_GT(cart.forwardSpeed(), 6);
}

TEST_F(WheelColliderTest, ABodyStandingOnASlopeStaysPut) {
    // Facing up a 15 degree slope the brakes hold it; released, it rolls back down. Standing
    // across it the tyres hold it, braked or not.
    struct Case {
        float yaw;
        bool braked, holds;
    };
    for (Case c : {Case{0, true, true}, Case{0, false, false}, Case{90, true, true}, Case{90, false, true}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << (c.braked ? " braked" : ""));
        World w;
        PhysicsWorld p(w);
        SceneObject& ramp = w.createObject("Ramp");
        ramp.transform().setPositionAndRotation({0, 0, 0}, Quat::euler(-15, 0, 0));
        ramp.addComponent<BoxCollider>().setSize({30, 0.2f, 30});
        // Set down on the slope at its resting height, so it starts still.
        const Cart cart = buildCart(w, {0, 0.1f, 0}, c.yaw);
        cart.transform().setPositionAndRotation(ramp.transform().transformPoint({0, 0.1f + 0.5755f, 0}),
                                                ramp.transform().rotation() * Quat::euler(0, c.yaw, 0));
        cart.setBrake(1000);
        for (int i = 0; i < 100; ++i) w.step(0.02);
        if (!c.braked) cart.setBrake(0);
        const Vec3 held = cart.transform().position();
        for (int i = 0; i < 100; ++i) w.step(0.02);
        const float moved = (cart.transform().position() - held).length();
        if (c.holds) {
            EXPECT_LT(moved, 1e-3f);
        } else {
            EXPECT_LT(cart.transform().position().z, held.z - 1);
        }
    }
}

TEST_F(WheelColliderTest, WheelsSeeNeitherTheirOwnBodyNorTriggersNorLayersKeptApart) {
    struct Case {
        const char* name;
        bool trigger;
        bool layersApart;
        bool plateUnderWheels;
        bool grounded;
    };
    const Case cases[] = {
        {"ground", false, false, false, true},
        {"a plate of the body's own just below the mounts", false, false, true, true},
        {"trigger ground", true, false, false, false},
        {"ground on a layer kept apart", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PhysicsWorld p(w);
        SceneObject& ground = w.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.setLayer(8);
        BoxCollider& box = ground.addComponent<BoxCollider>();
        box.setSize({40, 1, 40});
        box.setTrigger(c.trigger);
        if (c.layersApart) p.setLayersCollide(0, 8, false);
        const Cart cart = buildCart(w, {0, 0.58f, 0});
        if (c.plateUnderWheels) {
            SceneObject& plate = w.createObject("Plate", &cart.transform());
            plate.transform().setLocalPosition({0, -0.1f, 0});
            plate.addComponent<BoxCollider>().setSize({2, 0.05f, 2.4f});
        }
        for (int i = 0; i < 3; ++i) w.step(0.02);
        for (const WheelCollider* wheel : cart.wheels) {
            EXPECT_EQ(wheel->isGrounded(), c.grounded);
            if (c.grounded) {
                EXPECT_GT(wheel->suspensionLength(), 0.2f);  // on the ground, not on the plate
            }
        }
    }
}

TEST_F(WheelColliderTest, AWheelWithoutAUsableBodyTakesNoPart) {
    struct Case {
        const char* name;
        void (*change)(World& world, Cart& cart);
    };
    const Case cases[] = {
        {"body made kinematic", [](World&, Cart& c) { c.body->setKinematic(true); }},
        {"body disabled", [](World&, Cart& c) { c.body->setEnabled(false); }},
        {"body destroyed", [](World& w, Cart& c) { w.destroyNow(*c.body); }},
        {"wheels disabled", [](World&, Cart& c) {
             for (WheelCollider* wheel : c.wheels) wheel->setEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PhysicsWorld p(w);
        w.createObject("Floor").addComponent<BoxCollider>().setSize({40, 1, 40});
        w.find("Floor")->transform().setPosition({0, -0.5f, 0});
        Cart cart = buildCart(w, {0, 0.6f, 0});
        cart.setTorque(100);
        for (int i = 0; i < 20; ++i) w.step(0.02);
        ASSERT_TRUE(cart.wheels[0]->isGrounded());
        c.change(w, cart);
        for (int i = 0; i < 50; ++i) w.step(0.02);
        for (const WheelCollider* wheel : cart.wheels) {
            EXPECT_EQ(wheel->attachedBody(), nullptr);
            EXPECT_FALSE(wheel->isGrounded());
            EXPECT_EQ(wheel->rpm(), 0.0f);
            EXPECT_FLOAT_EQ(wheel->suspensionLength(), kRest);
        }
    }

    // Wheels enabled again under their body carry it once more.
    World w;
    PhysicsWorld p(w);
    w.createObject("Floor").addComponent<BoxCollider>().setSize({40, 1, 40});
    w.find("Floor")->transform().setPosition({0, -0.5f, 0});
    const Cart cart = buildCart(w, {0, 2, 0});
    for (WheelCollider* wheel : cart.wheels) wheel->setEnabled(false);
    for (int i = 0; i < 10; ++i) w.step(0.02);
    for (WheelCollider* wheel : cart.wheels) wheel->setEnabled(true);
    for (int i = 0; i < 150; ++i) w.step(0.02);
    for (const WheelCollider* wheel : cart.wheels) EXPECT_EQ(wheel->attachedBody(), cart.body);
    EXPECT_NEAR(cart.transform().position().y, kRadius + kRest - 0.0245f, 0.005f);
}

TEST_F(WheelColliderTest, TheSameStartGivesTheSameDrive) {
    auto drive = [] {
        World w;
        PhysicsWorld p(w);
        w.createObject("Floor").addComponent<BoxCollider>().setSize({400, 1, 400});
        w.find("Floor")->transform().setPosition({0, -0.5f, 0});
        std::vector<Cart> carts;
        for (int i = 0; i < 3; ++i) carts.push_back(buildCart(w, {i * 4.0f, 0.6f, 0}, i * 30.0f));
        std::vector<float> out;
        for (int step = 0; step < 300; ++step) {
            for (std::size_t i = 0; i < carts.size(); ++i) {
                carts[i].setTorque(step < 150 ? 80.0f : 0.0f);
                carts[i].setBrake(step < 150 ? 0.0f : 500.0f);
                carts[i].steer(std::sin(step * 0.05f + i) * 20);
            }
            w.step(0.02);
        }
        for (const Cart& c : carts) {
            const Vec3 p0 = c.transform().position();
            const Quat q = c.transform().rotation();
            out.insert(out.end(), {p0.x, p0.y, p0.z, q.x, q.y, q.z, q.w, c.wheels[0]->spinAngle()});
        }
        return out;
    };
    const std::vector<float> a = drive(), b = drive();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace shadeon::test
