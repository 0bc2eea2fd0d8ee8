// Trigger volume notifications: pairing, order, and leaving when a party stops taking part.
#include <cmath>
#include <functional>
#include <stdexcept>

#include "PhysicsFixture.h"

namespace shadeon::test {
namespace {

using Events = std::vector<std::string>;

class VolumeTest : public PhysicsTest {
protected:
    // A static trigger box of 2 m at `position`, listening.
    SceneObject& zone(const std::string& name, Vec3 position = {}) {
        BoxCollider& b = box(name, position, {2, 2, 2});
        b.setTrigger(true);
        recorder(b.object());
        return b.object();
    }
    static Events withoutStays(const Events& events) {
        Events out;
        for (const std::string& e : events)
            if (e.rfind("stay", 0) != 0) out.push_back(e);
        return out;
    }
    void clearScene() {
        std::vector<Ref<SceneObject>> roots(world.sceneRoots().begin(), world.sceneRoots().end());
        for (const Ref<SceneObject>& r : roots)
            if (SceneObject* o = r.get()) world.destroyNow(*o);
        takeEvents();
    }
    // A ball on a kinematic body that the test moves by hand, listening.
    SceneObject& ball(Vec3 position, const std::string& name = "Ball") {
        SphereCollider& s = sphere(name, position);
        s.object().addComponent<RigidBody>().setKinematic(true);
        recorder(s.object());
        return s.object();
    }
};

TEST_F(VolumeTest, MovingBodyEntersStaysAndLeaves) {
    zone("Zone");
    SceneObject& b = ball({5, 0, 0});
    fixedSteps(2);
    EXPECT_TRUE(takeEvents().empty());

    b.transform().setPosition({0.8f, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Ball", "enter Ball Zone"}));
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"stay Zone Ball", "stay Ball Zone"}));
    b.transform().setPosition({5, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"leave Zone Ball", "leave Ball Zone"}));
    fixedSteps(2);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(VolumeTest, FallingBodyPassesThroughOnce) {
    zone("Zone");
    SceneObject& b = object("Ball", {0, 4, 0});
    b.addComponent<SphereCollider>();
    b.addComponent<RigidBody>();
    fixedSteps(100);  // 2 s: falls about 20 m, through the zone
    const Events events = takeEvents();
    EXPECT_EQ(withoutStays(events), (Events{"enter Zone Ball", "leave Zone Ball"}));
    EXPECT_GT(events.size(), 4u);  // stays in between
    EXPECT_LT(b.transform().position().y, -10.0f);
}

TEST_F(VolumeTest, PairsAreNotifiedInRegistrationOrder) {
    zone("First");
    zone("Second", {1, 0, 0});
    ball({0.5f, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(),
              (Events{"enter First Ball", "enter Ball First", "enter Second Ball", "enter Ball Second"}));
}

// Logs its start step and its enter and stay notifications.
class StartingListener : public Behaviour, public VolumeListener {
public:
    void onStart() override { physicsEvents().push_back("start " + object().name()); }
    void onVolumeEnter(Collider& other) override { physicsEvents().push_back("enter " + object().name() + " " + other.object().name()); }
    void onVolumeStay(Collider& other) override { physicsEvents().push_back("stay " + object().name() + " " + other.object().name()); }
    static void describe(ClassBuilder<StartingListener>& c) { c.name("StartingListener").base<Behaviour>(); }
};

// A listener's start step runs before its first notification: when a frame begins with a fixed
// step, and when an earlier notification of the same physics step switches the listener on.
TEST_F(VolumeTest, AListenerStartsBeforeItsFirstNotification) {
    struct Case {
        const char* name;
        bool enabledByAnotherZone;
        Events expected;
    };
    const Case cases[] = {
        {"made before a frame at 30 fps", false, {"start Second", "enter Second Ball"}},
        {"switched on by the zone notified before it", true,
         {"enter First Ball", "start Second", "enter Second Ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& first = zone("First");
        BoxCollider& second = box("Second", {1, 0, 0}, {2, 2, 2});
        second.setTrigger(true);
        StartingListener& listener = second.object().addComponent<StartingListener>();
        SphereCollider& ball = sphere("Ball", {0.5f, 0, 0});
        ball.object().addComponent<RigidBody>().setKinematic(true);
        if (c.enabledByAnotherZone) {
            listener.setEnabled(false);
            first.getComponent<Recorder>()->onVolume = [&](const std::string&, Collider&) { listener.setEnabled(true); };
            world.step(0);  // everything else has started
            takeEvents();
            fixedSteps(1);
        } else {
            first.setActive(false);
            world.step(1.0 / 30);
        }
        EXPECT_EQ(takeEvents(), c.expected);
        clearScene();
    }
}

TEST_F(VolumeTest, BodyObjectHearsAboutItsChildColliders) {
    zone("Zone");
    SceneObject& cart = object("Cart", {5, 0, 0});
    cart.addComponent<RigidBody>().setKinematic(true);
    recorder(cart);
    SceneObject& wheel = object("Wheel", {5, 0, 0});
    wheel.addComponent<SphereCollider>();
    wheel.transform().setParent(&cart.transform());
    cart.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Wheel", "enter Cart Zone"}));
}

TEST_F(VolumeTest, CharacterControllerIsAMovingParty) {
    zone("Zone");
    SceneObject& player = object("Player", {5, 0, 0});
    player.addComponent<CharacterController>();
    recorder(player);
    player.getComponent<CharacterController>()->move({-5, 0, 0});
    EXPECT_NEAR(player.transform().position().x, 0.0f, 1e-4f);  // triggers do not block
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Player", "enter Player Zone"}));
}

// A trigger that moves meets plain colliders as well as other triggers.
TEST_F(VolumeTest, MovingTriggerMeetsPlainColliders) {
    box("Crate", {3, 0, 0});
    zone("Marker", {-3, 0, 0});
    SceneObject& b = ball({0, 0, 0});
    b.getComponent<SphereCollider>()->setTrigger(true);
    fixedSteps();
    EXPECT_TRUE(takeEvents().empty());
    b.transform().setPosition({2.4f, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Ball Crate"}));
    b.transform().setPosition({-2.4f, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"leave Ball Crate", "enter Marker Ball", "enter Ball Marker"}));
}

TEST_F(VolumeTest, NothingBetweenCollidersThatDoNotMove) {
    zone("Zone");
    box("Crate", {0.5f, 0, 0});                             // static, overlapping the trigger
    sphere("Marker", {-0.5f, 0, 0}).setTrigger(true);       // static trigger in the trigger
    SceneObject& b = ball({5, 0, 0});
    b.getComponent<SphereCollider>()->setTrigger(false);
    box("Wall", {5, 0, 0});                                 // a body against a plain collider
    fixedSteps(3);
    EXPECT_TRUE(takeEvents().empty());

    // A collider marked as a moving party (as navigation agents do) takes part without a body.
    SphereCollider& agent = sphere("Agent", {0, 0, 0});
    recorder(agent.object());
    agent.setMovingParty(true);
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Agent", "enter Agent Zone", "enter Agent Marker"}));
}

// Where a moving party's shape meets a volume's: a millimetre inside counts, a millimetre outside
// does not. A box volume's corners are rounded by its collision margin (0.04 m here), so a ball
// that would touch the sharp corner stays out.
TEST_F(VolumeTest, OverlapFollowsTheShapesToTheMillimetre) {
    const float yaw = 30;
    const Quat turn = Quat::euler(0, yaw, 0);
    const float diagonal = 0.96f + 0.54f / std::sqrt(2.0f);  // the rounded corner of the 2 m box, grown by 0.5
    struct Case {
        const char* name;
        bool sphereVolume;  // else the turned 2 m box
        bool capsule;       // the party: an upright capsule (radius 0.5, height 2), else a ball of 0.5
        Vec3 local;         // the party's centre in the volume's frame
        bool overlaps;
    };
    const Case cases[] = {
        {"ball at the side face, inside", false, false, {1.499f, 0.3f, 0.2f}, true},
        {"ball at the side face, outside", false, false, {1.501f, 0.3f, 0.2f}, false},
        {"ball above the top face, inside", false, false, {-0.4f, 1.499f, 0.7f}, true},
        {"ball past the rounded corner", false, false, {diagonal + 0.002f, 0, diagonal + 0.002f}, false},
        {"ball within the rounded corner", false, false, {diagonal - 0.002f, 0, diagonal - 0.002f}, true},
        {"capsule standing on the top face, touching", false, true, {0.5f, 2.0f - 0.001f, -0.5f}, true},
        {"capsule standing just above the top face", false, true, {0.5f, 2.0f + 0.001f, -0.5f}, false},
        {"capsule at the side face, outside", false, true, {0, -1.2f, -1.501f}, false},
        {"capsule beside a ball volume, inside", true, true, {1.499f, 0.3f, 0}, true},
        {"capsule beside a ball volume, outside", true, true, {1.0f, 1.2f, 1.0f}, false},
        {"capsule under a ball volume, inside", true, true, {0, -1.999f, 0}, true},
        {"capsule under a ball volume, outside", true, true, {0, -2.001f, 0}, false},
    };
    for (const Case& c : cases) {
        SceneObject& volume = object("Zone", {3, 1, -2});
        volume.transform().setRotation(turn);
        if (c.sphereVolume) volume.addComponent<SphereCollider>().setRadius(1);
        else volume.addComponent<BoxCollider>().setSize({2, 2, 2});
        volume.getComponent<Collider>()->setTrigger(true);
        recorder(volume);
        SceneObject& party = object("Party", Vec3{3, 1, -2} + turn * c.local);
        if (c.capsule) {
            CapsuleCollider& k = party.addComponent<CapsuleCollider>();
            k.setRadius(0.5f);
            k.setHeight(2);
        } else {
            party.addComponent<SphereCollider>().setRadius(0.5f);
        }
        party.getComponent<Collider>()->setMovingParty(true);
        fixedSteps();
        EXPECT_EQ(takeEvents(), c.overlaps ? Events{"enter Zone Party"} : Events{}) << c.name;
        clearScene();
    }
}

TEST_F(VolumeTest, LeaveWhenAPartyStopsTakingPart) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& zone, SceneObject& ball)> act;
        Events atOnce;      // right after the action
        Events nextStep;    // in the fixed step after it
    };
    const Case cases[] = {
        {"deactivate ball", [](SceneObject&, SceneObject& b) { b.setActive(false); }, {"leave Zone Ball"}, {}},
        {"destroy ball now", [this](SceneObject&, SceneObject& b) { world.destroyNow(b); }, {"leave Zone Ball"}, {}},
        {"destroy ball at frame end", [this](SceneObject&, SceneObject& b) { world.destroy(b); }, {}, {"leave Zone Ball"}},
        {"disable ball collider", [](SceneObject&, SceneObject& b) { b.getComponent<SphereCollider>()->setEnabled(false); },
         {"leave Zone Ball", "leave Ball Zone"}, {}},
        {"deactivate zone", [](SceneObject& z, SceneObject&) { z.setActive(false); }, {"leave Ball Zone"}, {}},
        // Without its body the ball no longer moves: the pair ends at the next step.
        {"disable ball body", [](SceneObject&, SceneObject& b) { b.getComponent<RigidBody>()->setEnabled(false); }, {},
         {"leave Zone Ball", "leave Ball Zone"}},
    };
    for (const Case& c : cases) {
        SceneObject& z = zone("Zone");
        SceneObject& b = ball({0, 0, 0});
        fixedSteps();
        ASSERT_EQ(takeEvents(), (Events{"enter Zone Ball", "enter Ball Zone"})) << c.name;
        c.act(z, b);
        EXPECT_EQ(takeEvents(), c.atOnce) << c.name;
        fixedSteps();
        EXPECT_EQ(withoutStays(takeEvents()), c.nextStep) << c.name;
        fixedSteps();
        EXPECT_EQ(withoutStays(takeEvents()), Events{}) << c.name;
        clearScene();
    }
}

TEST_F(VolumeTest, NoNotificationsWhileGameTimeIsStopped) {
    zone("Zone");
    ball({0, 0, 0});
    world.time().setScale(0);
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60);
    EXPECT_TRUE(takeEvents().empty());
    world.time().setScale(1);
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Ball", "enter Ball Zone"}));
}

TEST_F(VolumeTest, ListenersMayFailOrDestroyTheOtherParty) {
    SceneObject& z = zone("Zone");
    SceneObject& b = ball({5, 0, 0});
    z.getComponent<Recorder>()->onVolume = [](const std::string& kind, Collider&) {
        if (kind == "enter") throw std::runtime_error("broken script");
    };
    b.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Ball", "enter Ball Zone"}));
    EXPECT_TRUE(world.log().contains("failed in volume enter: broken script", LogLevel::Error));

    // Destroying the other party in the middle of a notification: it hears nothing more, and the
    // listener hears it leave.
    SceneObject& ghost = ball({5, 0, 0}, "Ghost");
    z.getComponent<Recorder>()->onVolume = [this, &ghost](const std::string& kind, Collider& other) {
        if (kind == "enter" && &other.object() == &ghost) world.destroyNow(ghost);
    };
    ghost.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"stay Zone Ball", "stay Ball Zone", "enter Zone Ghost", "leave Zone Ghost"}));
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"stay Zone Ball", "stay Ball Zone"}));
}

TEST_F(VolumeTest, LayerMatrixKeepsLayersApart) {
    zone("Zone");
    SceneObject& b = ball({0, 0, 0});
    b.setLayer(3);
    physics.setLayersCollide(0, 3, false);
    EXPECT_FALSE(physics.layersCollide(3, 0));
    fixedSteps();
    EXPECT_TRUE(takeEvents().empty());
    physics.setLayersCollide(3, 0, true);
    fixedSteps();
    EXPECT_EQ(takeEvents(), (Events{"enter Zone Ball", "enter Ball Zone"}));
}

}  // namespace
}  // namespace shadeon::test
