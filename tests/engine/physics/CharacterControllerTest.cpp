// The character controller: collide-and-slide, steps, slopes, flags, contact reports, tunnelling.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"

namespace shadeon::test {
namespace {

constexpr float kSkin = 0.08f;
// The capsule's centre when its lowest point rests skinWidth above ground at height y.
constexpr float standingAt(float y) { return y + 1.0f + kSkin; }

class CharacterControllerTest : public PhysicsTest {
protected:
    CharacterController& player(Vec3 position) {
        SceneObject& o = object("Player", position);
        CharacterController& cc = o.addComponent<CharacterController>();
        driver_ = &o.addComponent<FixedDriver>();
        world.step(0);  // the driver starts, so it runs from the next fixed step on
        return cc;
    }
    // Moves at `velocity` plus a steady fall of 2 m/s, in every fixed step for `seconds`.
    void walk(CharacterController& cc, Vec3 velocity, float seconds) {
        driver_->step = [&cc, velocity, this] {
            const float dt = world.time().frameTime();
            cc.move((velocity + Vec3{0, -2, 0}) * dt);
        };
        fixedSteps(static_cast<int>(std::lround(seconds / 0.02f)));
        driver_->step = nullptr;
    }
    // A ramp of the given slope rising along +x from (x0, 0): a triangle mesh, or a tilted box
    // (which controller sweeps take through Bullet rather than exactly).
    void ramp(float degrees, float x0, bool mesh) {
        SceneObject& o = object("Ramp", {0, 0, 0});
        if (mesh) {
            const float length = 8, rise = length * std::tan(degrees * 3.14159265f / 180.0f);
            o.addComponent<MeshCollider>().setMesh(
                {{x0, 0, -3}, {x0, 0, 3}, {x0 + length, rise, 3}, {x0 + length, rise, -3}}, {0, 1, 2, 0, 2, 3});
            return;
        }
        o.addComponent<BoxCollider>().setSize({8, 0.5f, 6});
        o.transform().setEuler({0, 0, degrees});  // turns +x up towards +y
        const Vec3 lowerTopEdge = o.transform().rotation() * Vec3{-4, 0.25f, 0};
        o.transform().setPosition(Vec3{x0, 0, 0} - lowerTopEdge);
    }

    FixedDriver* driver_ = nullptr;
};

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    floor();
    box("Wall", {2, 1.5f, 0}, {1, 3, 40});  // face at x = 1.5
    CharacterController& cc = player({0, standingAt(0), 0});
    walk(cc, {3, 0, 3}, 1);
    const Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 0.01f);  // against the wall, skinWidth away
    EXPECT_NEAR(p.z, 3.0f, 0.02f);                  // the part along the wall is kept
    EXPECT_NEAR(p.y, standingAt(0), 0.01f);
    EXPECT_TRUE(has(cc.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, StepsOntoLedgesNoHigherThanTheStepOffset) {
    struct Case {
        float ledge;
        float slopeLimit;  // a steep limit makes the rounded edges of ledges look walkable
        bool climbs;
    };
    for (const Case c : {Case{0.1f, 45, true}, Case{0.25f, 45, true}, Case{0.35f, 45, false}, Case{0.5f, 45, false},
                         Case{0.25f, 75, true}, Case{0.35f, 75, false}}) {
        floor();
        box("Ledge", {3.5f, c.ledge / 2, 0}, {4, c.ledge, 6});  // front face at x = 1.5
        CharacterController& cc = player({0, standingAt(0), 0});
        cc.setSlopeLimit(c.slopeLimit);
        ASSERT_FLOAT_EQ(cc.stepOffset(), 0.3f);
        walk(cc, {2, 0, 0}, 2);
        const Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, standingAt(c.ledge), 0.01f) << c.ledge;
            EXPECT_NEAR(p.x, 4.0f, 0.05f) << c.ledge;
        } else {
            EXPECT_NEAR(p.y, standingAt(0), 0.01f) << c.ledge;
            EXPECT_LT(p.x, 1.5f - 0.5f + 1e-3f) << c.ledge;
            EXPECT_TRUE(has(cc.collisionFlags(), CollisionFlags::Sides)) << c.ledge;
        }
        EXPECT_TRUE(cc.isGrounded()) << c.ledge;
        for (const char* name : {"Floor", "Ledge", "Player"}) world.destroyNow(*world.find(name));
    }
}

TEST_F(CharacterControllerTest, WalksUpAndDownStairs) {
    floor();
    for (int i = 0; i < 8; ++i) box("Stair", {5 + 0.3f * i, 0.1f + 0.2f * i, 0}, {4, 0.2f, 4});  // 0.3 m deep, 0.2 m high
    CharacterController& cc = player({0, standingAt(0), 0});
    walk(cc, {2, 0, 0}, 3);
    EXPECT_NEAR(cc.transform().position().y, standingAt(1.6f), 0.01f);
    EXPECT_NEAR(cc.transform().position().x, 6.0f, 0.05f);
    walk(cc, {-2, 0, 0}, 3);
    EXPECT_NEAR(cc.transform().position().y, standingAt(0), 0.01f);
    EXPECT_NEAR(cc.transform().position().x, 0.0f, 0.05f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsSlopesUpToTheSlopeLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
        bool mesh;
        float stepOffset;  // without steps, only sliding up the slope's face climbs it
    };
    for (const Case c : {Case{20, true, true, 0.3f}, Case{30, true, true, 0.3f}, Case{40, true, true, 0.3f},
                         Case{50, false, true, 0.3f}, Case{60, false, true, 0.3f}, Case{30, true, false, 0.3f},
                         Case{60, false, false, 0.3f}, Case{30, true, true, 0}, Case{60, false, true, 0}}) {
        floor();
        ramp(c.degrees, 1.5f, c.mesh);
        CharacterController& cc = player({0, standingAt(0), 0});
        cc.setStepOffset(c.stepOffset);
        ASSERT_FLOAT_EQ(cc.slopeLimit(), 45.0f);
        walk(cc, {2, 0, 0}, 3);
        const Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 3.5f) << c.degrees << (c.mesh ? " mesh" : " box") << " step " << c.stepOffset;
            // Standing on the ramp: its surface under the capsule's centre line is not far below.
            EXPECT_GT(p.y, standingAt((p.x - 1.5f) * std::tan(c.degrees * 3.14159265f / 180.0f)) - 0.3f) << c.degrees;
            EXPECT_TRUE(cc.isGrounded()) << c.degrees;
        } else {
            EXPECT_LT(p.x, 1.5f) << c.degrees << (c.mesh ? " mesh" : " box") << " step " << c.stepOffset;
            EXPECT_NEAR(p.y, standingAt(0), 0.02f) << c.degrees;
        }
        for (const char* name : {"Floor", "Ramp", "Player"}) world.destroyNow(*world.find(name));
    }
}

// The downward part of a move is mostly the push that keeps a walking character on the ground;
// ground too steep to stand on does not turn it into a slide down the slope (the caller moves the
// character down a slope at its own speed). Only a slide that ends on walkable ground is kept,
// so a capsule lowered into the corner of a floor and a steep wall reaches the floor.
TEST_F(CharacterControllerTest, MovingDownOntoTooSteepGroundStopsWhereItTouches) {
    struct Case {
        const char* name;
        float startX;     // capsule centre; the 60 or 70 degree plane rises along +x from x = 1.5
        float degrees;
        float startFeet;  // height of the capsule's lowest point (on the slope: 0.5 m above it touches)
        bool reachesFloor;
    };
    const float tan60 = std::tan(60 * 3.14159265f / 180);
    const Case cases[] = {
        {"halfway up a 60 degree slope", 4.5f, 60, 3 * tan60 + 0.8f, false},
        {"in the corner of a floor and a 70 degree wall", 1.3f, 70, 0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        floor();
        ramp(c.degrees, 1.5f, true);
        CharacterController& cc = player({c.startX, c.startFeet + 1, 0});
        Recorder& rec = recorder(cc.object());
        const Vec3 start = cc.transform().position();
        const CollisionFlags flags = cc.move({0, -1.5f, 0});
        const Vec3 end = cc.transform().position();
        EXPECT_TRUE(has(flags, CollisionFlags::Below));
        ASSERT_FALSE(rec.contacts.empty());
        EXPECT_LT(rec.contacts.front().normal.y, 0.7f);  // it met the steep plane first
        if (c.reachesFloor) {
            EXPECT_NEAR(end.y, standingAt(0), 0.01f);
            EXPECT_LT(end.x, start.x);  // slid along the wall, away from it
            EXPECT_GT(rec.contacts.back().normal.y, 0.999f);
        } else {
            EXPECT_NEAR(end.x, start.x, 1e-4f);
            EXPECT_GT(end.y, start.y - 0.5f);  // it touches after about 0.3 m down
            EXPECT_EQ(rec.contacts.size(), 1u);
        }
        for (const char* name : {"Floor", "Ramp", "Player"}) world.destroyNow(*world.find(name));
    }
}

TEST_F(CharacterControllerTest, CollisionFlagsOfAMove) {
    struct Case {
        const char* name;
        std::function<void()> build;
        Vec3 start;
        Vec3 offset;
        CollisionFlags flags;
    };
    const Case cases[] = {
        {"falls onto the floor", [this] { floor(); }, {0, 2, 0}, {0, -2, 0}, CollisionFlags::Below},
        {"walks into a wall", [this] { box("Wall", {1.2f, 1, 0}, {0.2f, 4, 4}); }, {0, 1, 0}, {1, 0, 0},
         CollisionFlags::Sides},
        {"jumps into a ceiling", [this] { box("Ceiling", {0, 3, 0}, {4, 1, 4}); }, {0, 1, 0}, {0, 1, 0},
         CollisionFlags::Above},
        {"lands in a corner", [this] { floor(); box("Wall", {1.2f, 1, 0}, {0.2f, 4, 4}); }, {0, 2, 0}, {1, -2, 0},
         CollisionFlags::Below | CollisionFlags::Sides},
        {"moves through open air", [] {}, {0, 1, 0}, {1, 0.5f, 0}, CollisionFlags::None},
    };
    for (const Case& c : cases) {
        c.build();
        CharacterController& cc = player(c.start);
        EXPECT_EQ(cc.move(c.offset), c.flags) << c.name;
        EXPECT_EQ(cc.collisionFlags(), c.flags) << c.name;
        EXPECT_EQ(cc.isGrounded(), has(c.flags, CollisionFlags::Below)) << c.name;
        std::vector<Ref<SceneObject>> roots(world.sceneRoots().begin(), world.sceneRoots().end());
        for (const Ref<SceneObject>& r : roots) world.destroyNow(*r.get());
    }
}

// Landing on the edge of a tread reports the tread's face, not the sweep's edge normal: a
// listener judging the ground's slope by its contacts (a motor sliding off steep ground) must see
// a flight of stairs as walkable ground all the way up.
TEST_F(CharacterControllerTest, LandingOnATreadEdgeReportsTheTreadFace) {
    floor();
    for (int i = 0; i < 16; ++i) box("Stair", {5.3f + 0.6f * i, 0.125f * (i + 1), 0}, {0.6f, 0.25f * (i + 1), 2});
    box("Landing", {16.3f, 2, 0}, {3.4f, 4, 2});
    CharacterController& cc = player({3, standingAt(0), 0});
    Recorder& rec = recorder(cc.object());
    float steepest = 1;
    driver_->step = [&] {
        rec.contacts.clear();
        cc.move(Vec3{5, -2, 0} * world.time().frameTime());
        for (const ControllerHit& h : rec.contacts)
            if (h.moveDirection.y < 0) steepest = std::min(steepest, h.normal.y);
    };
    fixedSteps(125);
    driver_->step = nullptr;
    EXPECT_NEAR(cc.transform().position().y, standingAt(4), 0.01f);  // on top of the flight
    EXPECT_GT(steepest, std::cos(45 * 3.14159265f / 180));
}

TEST_F(CharacterControllerTest, ReportsContactsDuringTheMoveAndPushesNothing) {
    floor();
    BoxCollider& wall = box("Wall", {2, 1.5f, 0}, {1, 3, 4});  // face at x = 1.5
    SceneObject& crate = object("Crate", {0, 0.5f, -2});
    crate.addComponent<BoxCollider>();
    RigidBody& body = crate.addComponent<RigidBody>();
    CharacterController& cc = player({0, standingAt(0), 0});
    Recorder& rec = recorder(cc.object());

    cc.move({2, 0, 0});
    ASSERT_EQ(rec.contacts.size(), 1u);
    const ControllerHit& hit = rec.contacts[0];
    EXPECT_EQ(hit.controller, &cc);
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_EQ(hit.transform, &wall.transform());
    EXPECT_NEAR(hit.point.x, 1.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.moveDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.moveLength, 1.5f - 0.5f - kSkin, 2e-3f);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"contact Player Wall"}));

    // Walking into a loose crate reports it with its body, and leaves it where it is.
    rec.contacts.clear();
    const Vec3 before = crate.transform().position();
    cc.move({-0.5f, -0.1f, -2});
    ASSERT_FALSE(rec.contacts.empty());
    bool touchedCrate = false;
    for (const ControllerHit& h : rec.contacts)
        if (h.collider->object().name() == "Crate") {
            touchedCrate = true;
            EXPECT_EQ(h.rigidBody, &body);
        }
    EXPECT_TRUE(touchedCrate);
    EXPECT_TRUE(crate.transform().position() == before);
    fixedSteps(5);
    EXPECT_NEAR(crate.transform().position().z, before.z, 1e-3f);
}

TEST_F(CharacterControllerTest, NeverPassesThroughAThinWall) {
    floor();
    box("Wall", {2, 1.5f, 0}, {0.1f, 3, 10});  // 0.1 m thick, face at x = 1.95
    CharacterController& cc = player({0, standingAt(0), 0});
    cc.move({1, 0, 0});
    EXPECT_NEAR(cc.transform().position().x, 1.0f, 1e-4f);
    for (int i = 0; i < 10; ++i) {
        cc.move({1, 0, 0});
        EXPECT_LE(cc.transform().position().x, 1.95f - 0.5f) << i;
    }
    // 50 m/s in fixed steps (1 m per step), from a run-up, also diagonally.
    cc.transform().setPosition({-3, standingAt(0), 0});
    walk(cc, {50, 0, 0}, 0.4f);
    EXPECT_NEAR(cc.transform().position().x, 1.95f - 0.5f - kSkin, 0.01f);
    cc.transform().setPosition({-3, standingAt(0), -2});
    walk(cc, {40, 0, 30}, 0.2f);
    EXPECT_LE(cc.transform().position().x, 1.95f - 0.5f);
}

TEST_F(CharacterControllerTest, GroundedFlagAndVelocityFollowTheLastMove) {
    floor();
    CharacterController& cc = player({0, 3, 0});
    walk(cc, {0, -3, 0}, 0.1f);  // falling at 5 m/s, 0.5 m
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.velocity().y, -5.0f, 1e-3f);
    walk(cc, {1, -3, 0}, 1);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(cc.velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(cc.transform().position().y, standingAt(0), 1e-3f);
}

TEST_F(CharacterControllerTest, HeightAndCentreChangeAtRunTime) {
    floor();
    box("Beam", {3, 2.5f, 0}, {2, 2, 6});  // underside at y = 1.5
    CharacterController& cc = player({0, standingAt(0), 0});
    walk(cc, {2, 0, 0}, 1);
    EXPECT_LT(cc.transform().position().x, 2 - 0.5f);  // too tall to pass under

    // Crouch: half the height, centre lowered so the feet stay on the ground.
    cc.setHeight(1);
    cc.setCenter({0, -0.5f, 0});
    RayHit hit;
    const Vec3 top = cc.transform().position() + Vec3{0, 2, 0};
    ASSERT_TRUE(physics.rayCast(top, Vec3::down(), hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.point.y, cc.transform().position().y, 1e-4f);
    walk(cc, {2, 0, 0}, 2);
    EXPECT_GT(cc.transform().position().x, 4.5f);
    EXPECT_NEAR(cc.transform().position().y, standingAt(0), 0.01f);
}

TEST_F(CharacterControllerTest, PushedOutOfWhatMovesIntoIt) {
    floor();
    CharacterController& cc = player({0, standingAt(0), 0});
    BoxCollider& door = box("Door", {3, 1, 0}, {1, 2, 2});
    door.transform().setPosition({0.6f, 1, 0});  // a script swings it into the capsule
    cc.move({});
    EXPECT_NEAR(cc.transform().position().x, 0.1f - 0.5f, 0.01f);
    EXPECT_NEAR(cc.transform().position().y, standingAt(0), 0.01f);
}

// A controller's moves reuse what they found around it while nothing there changes. Each case
// changes the world between moves, in reach of what the earlier moves found, and the next move
// must meet the world as it now is: blocked by a wall whose face is at x = 0.6, or free.
class ControllerWorldChangeTest;
struct ChangeBetweenMoves {
    const char* name;
    std::function<BoxCollider*(ControllerWorldChangeTest&)> setUp;  // the thing that changes
    std::function<void(ControllerWorldChangeTest&, BoxCollider*, CharacterController&)> change;
    bool blocked;
};
void PrintTo(const ChangeBetweenMoves& c, std::ostream* os) { *os << c.name; }

class ControllerWorldChangeTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeBetweenMoves> {
public:
    BoxCollider* thing(Vec3 position, Vec3 size = {1, 2, 4}, int layer = 0) {
        return &box("Thing", position, size, layer);
    }
    BoxCollider* inTheWay() { return thing({1.1f, 1, 0}); }  // face at x = 0.6
    void keepApart(int a, int b) { physics.setLayersCollide(a, b, false); }
};

TEST_P(ControllerWorldChangeTest, NextMoveMeetsTheChangedWorld) {
    const ChangeBetweenMoves& c = GetParam();
    floor();
    BoxCollider* changing = c.setUp(*this);
    CharacterController& cc = object("Player", {0, standingAt(0), 0}).addComponent<CharacterController>();
    // Back and forth, meeting nothing, so that the next move finds its surroundings known.
    cc.move({-0.4f, 0, 0});
    cc.move({0.4f, 0, 0});
    ASSERT_NEAR(cc.transform().position().x, 0.0f, 1e-4f);
    c.change(*this, changing, cc);
    cc.move({0.4f, 0, 0});
    EXPECT_NEAR(cc.transform().position().x, c.blocked ? 0.6f - 0.5f - kSkin : 0.4f, 1e-3f);
}

using T = ControllerWorldChangeTest;
INSTANTIATE_TEST_SUITE_P(
    Changes, ControllerWorldChangeTest,
    ::testing::Values(
        ChangeBetweenMoves{"Nothing", [](T& t) { return t.inTheWay(); }, [](T&, BoxCollider*, CharacterController&) {},
                           true},
        ChangeBetweenMoves{"MovedAway", [](T& t) { return t.inTheWay(); },
                           [](T&, BoxCollider* b, CharacterController&) { b->transform().setPosition({9, 1, 0}); }, false},
        ChangeBetweenMoves{"MovedIn", [](T& t) { return t.thing({9, 1, 0}); },
                           [](T&, BoxCollider* b, CharacterController&) { b->transform().setPosition({1.1f, 1, 0}); },
                           true},
        ChangeBetweenMoves{"TurnedIntoTheWay", [](T& t) { return t.thing({2.1f, 1, 0}, {1, 2, 3}); },
                           [](T&, BoxCollider* b, CharacterController&) {
                               b->transform().setEuler({0, 90, 0});  // now 3 m along x: face at 0.6
                           },
                           true},
        ChangeBetweenMoves{"Added", [](T&) -> BoxCollider* { return nullptr; },
                           [](T& t, BoxCollider*, CharacterController&) { t.inTheWay(); }, true},
        ChangeBetweenMoves{"Disabled", [](T& t) { return t.inTheWay(); },
                           [](T&, BoxCollider* b, CharacterController&) { b->setEnabled(false); }, false},
        ChangeBetweenMoves{"Shrunk", [](T& t) { return t.inTheWay(); },
                           [](T&, BoxCollider* b, CharacterController&) { b->setSize({0.2f, 2, 4}); },  // face at 1.0
                           false},
        ChangeBetweenMoves{"MadeATrigger", [](T& t) { return t.inTheWay(); },
                           [](T&, BoxCollider* b, CharacterController&) { b->setTrigger(true); }, false},
        ChangeBetweenMoves{"MovedToALayerKeptApart",
                           [](T& t) {
                               t.keepApart(0, 5);
                               return t.inTheWay();
                           },
                           [](T&, BoxCollider* b, CharacterController&) { b->object().setLayer(5); }, false},
        ChangeBetweenMoves{"LayersKeptApart", [](T& t) { return t.thing({1.1f, 1, 0}, {1, 2, 4}, 5); },
                           [](T& t, BoxCollider*, CharacterController&) { t.keepApart(0, 5); }, false},
        ChangeBetweenMoves{"CarriedByThePlayer", [](T& t) { return t.inTheWay(); },
                           [](T&, BoxCollider* b, CharacterController& cc) { b->transform().setParent(&cc.transform()); },
                           false}),
    [](const ::testing::TestParamInfo<ChangeBetweenMoves>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shadeon::test
