// The physics world as a whole: joining a world, gravity, and reproducible runs.
#include <memory>

#include "PhysicsFixture.h"

namespace shadeon::test {
namespace {

// Builds worlds by hand instead of using the fixture, because the moment at which physics joins or
// leaves a world is itself under test. Components may exist before a PhysicsWorld does: creating
// one adopts them, and destroying it detaches them while the world keeps stepping. The later tests
// check gravity and then run one busy scene twice, comparing events and positions exactly. Those
// runs share the global event list, so it has to be cleared before each.
TEST(PhysicsWorldTest, JoinsAWorldAndTakesOverItsComponents) {
    World world;
    SceneObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 0, 5});
    BoxCollider& box = wall.addComponent<BoxCollider>();
    SceneObject& ball = world.createObject("Ball");
    ball.transform().setPosition({3, 10, 0});
    ball.addComponent<SphereCollider>();
    RigidBody& body = ball.addComponent<RigidBody>();
    EXPECT_EQ(box.physicsWorld(), nullptr);
    EXPECT_EQ(world.tryService<PhysicsWorld>(), nullptr);

    // Held by pointer so that the test can end physics while the world and its components live on.
    auto physics = std::make_unique<PhysicsWorld>(world);
    EXPECT_EQ(&world.service<PhysicsWorld>(), physics.get());
    EXPECT_EQ(box.physicsWorld(), physics.get());
    RayHit hit;
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(ball.getComponent<SphereCollider>()->attachedBody(), &body);
    // One second of free fall is about 5 m, which takes the ball from y = 10 to about 5, under the
    // limit of 6.
    for (int i = 0; i < 50; ++i) world.step(0.02);
    EXPECT_LT(ball.transform().position().y, 6.0f);

    // Without it the world runs on; components simply take no part.
    physics.reset();
    EXPECT_EQ(world.tryService<PhysicsWorld>(), nullptr);
    EXPECT_EQ(box.physicsWorld(), nullptr);
    const float y = ball.transform().position().y;
    world.step(0.02);
    EXPECT_EQ(ball.transform().position().y, y);
    // The collider and body have outlived their physics world here, and destroying them has to
    // work without it.
    world.destroyNow(ball);
}

TEST(PhysicsWorldTest, GravityAppliesToEveryBodyThatUsesIt) {
    World world;
    PhysicsWorld physics(world);
    EXPECT_TRUE(physics.gravity() == (Vec3{0, -9.81f, 0}));
    SceneObject& a = world.createObject("A");
    a.addComponent<RigidBody>();
    SceneObject& b = world.createObject("B");
    b.transform().setPosition({5, 0, 0});
    b.addComponent<RigidBody>().setUseGravity(false);
    // Set after the bodies were added, so they must pick up the change. It replaces the default: A
    // gains 2 m/s² * 1 s = 2 m/s along x and does not fall.
    physics.setGravity({2, 0, 0});
    for (int i = 0; i < 50; ++i) world.step(0.02);
    EXPECT_NEAR(a.getComponent<RigidBody>()->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-5f);
}

// A small scene with everything moving: tumbling crates, a walking controller, a trigger.
std::vector<std::string> runScene(std::vector<Vec3>& poses) {
    physicsEvents().clear();
    World world;
    PhysicsWorld physics(world);
    auto boxAt = [&](const std::string& name, Vec3 p, Vec3 size) -> SceneObject& {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(p);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    };
    boxAt("Floor", {0, -0.5f, 0}, {30, 1, 30});
    SceneObject& zone = boxAt("Zone", {0, 1, 4}, {6, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    zone.addComponent<Recorder>();
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 6; ++i) {
        // Crates start staggered and increasingly tilted above the trigger, the lowest already
        // reaching into it, so they tumble into one another and produce volume events.
        SceneObject& c = boxAt("Crate" + std::to_string(i), {i * 0.3f - 1, 2 + i * 1.1f, 4 + i * 0.1f}, {1, 1, 1});
        c.transform().setEuler({i * 10.0f, i * 25.0f, 0});
        c.addComponent<RigidBody>();
        crates.push_back(&c);
    }
    SceneObject& player = world.createObject("Player");
    player.transform().setPosition({-4, 1.08f, 4});
    CharacterController& cc = player.addComponent<CharacterController>();
    // The velocity is scaled to a 0.02 s step: 4 cm forward per call, with a downward part that
    // keeps the controller pressed to the floor.
    player.addComponent<FixedDriver>().step = [&cc] { cc.move(Vec3{2, -2, 0.3f} * 0.02f); };
    // Frames of 1/60 s do not line up with 0.02 s steps, so the comparison also covers how frame
    // time is divided into steps.
    for (int i = 0; i < 200; ++i) world.step(1.0 / 60);
    for (SceneObject* c : crates) poses.push_back(c->transform().position());
    poses.push_back(player.transform().position());
    // Returned by value, so the clear at the start of the next run cannot empty this result.
    return physicsEvents();
}

TEST(PhysicsWorldTest, SameInputsGiveTheSameResults) {
    std::vector<Vec3> first, second;
    const std::vector<std::string> eventsA = runScene(first);
    const std::vector<std::string> eventsB = runScene(second);
    EXPECT_EQ(eventsA, eventsB);
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(eventsA.empty());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;  // bit for bit
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

}  // namespace
}  // namespace shadeon::test
