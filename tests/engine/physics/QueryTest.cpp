// Ray casts, sweeps and overlap tests.
#include <algorithm>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"

namespace shadeon::test {
namespace {

// Checks ray casts, sweeps and overlap tests against distances worked out by hand from simple
// shapes. Most tests place colliders, query without stepping the world, and compare the collider's
// name or address and the distance along the ray. Several then change something and query again,
// since results must follow moves, reparenting, layers and enabling at once. Tests that loop over
// cases destroy the objects they made after each case, so that a leftover shape cannot block the
// next ray.
constexpr float kTol = 1e-4f;
// With this start and direction, the expected distance is 10 plus the z of the surface: a face at
// z = -1 is hit at 9.
const Vec3 kFrom{0, 0, -10};
const Vec3 kAlongZ{0, 0, 1};

void expectVec(Vec3 actual, Vec3 expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// A square quad in the plane z = `z`, facing -z (or +z).
void wallMesh(MeshCollider& m, float z = 1, bool facingBack = false) {
    // The order of the indices decides the facing. For 0, 1, 2 the edges (0, 2, 0) and (2, 2, 0)
    // have a cross product along -z; swapping the last two indices of each triangle turns it to
    // +z.
    std::vector<int> indices = facingBack ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
    m.setMesh({{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}}, std::move(indices));
}

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RayHitsEachShapeAtItsSurface) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> build;
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({2, 2, 2}); }, 9, {0, 0, -1}},
        {"rotated box",
         [](SceneObject& o) {
             // The quarter turn about x brings the 4 m side onto z, so the face is 2 m in front of
             // the centre: 10 - 2 = 8.
             o.transform().setEuler({90, 0, 0});
             o.addComponent<BoxCollider>().setSize({2, 4, 1});
         },
         8, {0, 0, -1}},
        {"scaled box",
         [](SceneObject& o) {
             // The default box is 1 m deep; scaled by 3 it reaches 1.5 m towards the ray, giving
             // 8.5.
             o.transform().setLocalScale({1, 1, 3});
             o.addComponent<BoxCollider>();
         },
         8.5f, {0, 0, -1}},
        {"box off centre", [](SceneObject& o) { o.addComponent<BoxCollider>().setCenter({0, 0, -2}); }, 7.5f, {0, 0, -1}},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(1); }, 9, {0, 0, -1}},
        {"scaled sphere",
         [](SceneObject& o) {
             // A sphere stays round under uneven scale and takes the largest axis: 0.5 * 2 = 1
             // even along z, where the scale is 1. Scaling by z alone would give 9.5.
             o.transform().setLocalScale({2, 1, 1});
             o.addComponent<SphereCollider>();
         },
         9, {0, 0, -1}},
        {"capsule along z",
         [](SceneObject& o) {
             // Height counts the caps, so a height of 3 reaches 1.5 m from the centre. Along y, in
             // the next case, the ray meets the side and only the 0.5 radius counts.
             auto& c = o.addComponent<CapsuleCollider>();
             c.setDirection(2);
             c.setHeight(3);
         },
         8.5f, {0, 0, -1}},
        {"capsule along y", [](SceneObject& o) { o.addComponent<CapsuleCollider>().setHeight(3); }, 9.5f, {0, 0, -1}},
        {"mesh", [](SceneObject& o) { wallMesh(o.addComponent<MeshCollider>()); }, 11, {0, 0, -1}},
        {"character controller", [](SceneObject& o) { o.addComponent<CharacterController>(); }, 9.5f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SceneObject& o = object(c.name, {0, 0, 0});
        c.build(o);
        RayHit hit;
        ASSERT_TRUE(physics.rayCast(kFrom, kAlongZ, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, kTol) << c.name;
        expectVec(hit.normal, c.normal, kTol, c.name);
        expectVec(hit.point, kFrom + kAlongZ * c.distance, kTol, c.name);
        // Looking up the base class also finds the character controller, which queries report as a
        // collider like the others.
        EXPECT_EQ(hit.collider, o.getComponent<Collider>()) << c.name;
        // With no body attached, the reported transform is that of the collider's own object.
        // Under a body it is the body's, as the next test shows.
        EXPECT_EQ(hit.transform, &o.transform()) << c.name;
        EXPECT_EQ(hit.rigidBody, nullptr) << c.name;
        world.destroyNow(o);
    }
}

TEST_F(QueryTest, NearestHitWinsAndReportsTheBodyItMovesWith) {
    box("Far", {0, 0, 10});
    BoxCollider& nearBox = box("Near", {0, 0, 5});
    SceneObject& cart = object("Cart", {0, 0, 5});
    RigidBody& body = cart.addComponent<RigidBody>();
    body.setKinematic(true);
    // Reparenting keeps the world position. Were the old position taken as local to the cart, the
    // box would land at z = 10 and be hit at 9.5 instead of 4.5.
    nearBox.transform().setParent(&cart.transform());

    RayHit hit;
    ASSERT_TRUE(physics.rayCast(Ray({0, 0, 0}, kAlongZ), hit));
    EXPECT_EQ(hit.collider, &nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    EXPECT_EQ(hit.rigidBody, &body);
    EXPECT_EQ(hit.transform, &cart.transform());
    EXPECT_EQ(nearBox.attachedBody(), &body);

    const std::vector<RayHit> all = physics.rayCastAll(Ray({0, 0, 0}, kAlongZ));
    // Results are sorted by distance, not by creation: "Far" was made first but comes second.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->object().name(), "Near");
    EXPECT_EQ(all[1].collider->object().name(), "Far");
    // The face is at 4.5, so a limit of 4.4 stops short of it and 4.6 reaches it.
    EXPECT_FALSE(physics.rayCast({0, 0, 0}, kAlongZ, 4.4f));
    EXPECT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, 4.6f));
}

TEST_F(QueryTest, LayerMasksAndTheIgnoreRaycastLayer) {
    box("Hidden", {0, 0, 5}, Vec3::one(), 2);  // "Ignore Raycast"
    box("Water", {0, 0, 8}, Vec3::one(), 4);
    box("Wall", {0, 0, 11}, Vec3::one(), 0);
    auto first = [&](unsigned mask) {
        RayHit hit;
        return physics.rayCast({0, 0, 0}, kAlongZ, hit, PhysicsWorld::kNoLimit, mask) ? hit.collider->object().name()
                                                                                       : std::string("none");
    };
    RayHit hit;
    // The default mask leaves out layer 2, so the ray passes through "Hidden" and reports "Water"
    // behind it.
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Water");
    EXPECT_EQ(first(PhysicsWorld::kAllLayers), "Hidden");
    EXPECT_EQ(first(Layers::maskOf(0)), "Wall");
    EXPECT_EQ(first(Layers::maskOf(7)), "none");
    // A layer changed between queries counts at once.
    Collider* water = physics.rayCast({0, 0, 0}, kAlongZ, hit) ? hit.collider : nullptr;
    ASSERT_NE(water, nullptr);
    // Layer 2 now holds both "Hidden" and "Water". The default mask skips the two of them, while a
    // mask of layer 2 alone still finds the nearer one.
    water->object().setLayer(2);
    EXPECT_EQ(first(PhysicsWorld::kDefaultRaycastLayers), "Wall");
    EXPECT_EQ(first(Layers::maskOf(2)), "Hidden");
    world.find("Hidden")->setLayer(7);
    EXPECT_EQ(first(Layers::maskOf(7)), "Hidden");
    EXPECT_EQ(first(Layers::maskOf(2)), "Water");
}

TEST_F(QueryTest, RayStartingInsideAColliderSkipsIt) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> build;
    };
    // The first four shapes reach 2 m from the origin, so a ray starting at z = 1.5 begins inside
    // them.
    const Case cases[] = {
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({4, 4, 4}); }},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(2); }},
        {"capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>().setRadius(2); }},
        {"controller", [](SceneObject& o) { o.addComponent<CharacterController>().setRadius(2); }},
        // A quad met from behind, as every face of a closed mesh is from inside.
        {"mesh seen from behind", [](SceneObject& o) { wallMesh(o.addComponent<MeshCollider>(), 2, true); }},
    };
    box("Beyond", {0, 0, 6});
    for (const Case& c : cases) {
        SceneObject& o = object(c.name, {0, 0, 0});
        c.build(o);
        RayHit hit;
        // The mesh is not solid: its quad at z = 2 lies ahead of the ray but faces away from it,
        // so it is passed because triangles are hit from the front only.
        ASSERT_TRUE(physics.rayCast({0, 0, 1.5f}, kAlongZ, hit)) << c.name;
        EXPECT_EQ(hit.collider->object().name(), "Beyond") << c.name;
        world.destroyNow(o);
    }
}

TEST_F(QueryTest, ScriptMovesAreSeenWithoutAPhysicsStep) {
    BoxCollider& door = box("Door", {0, 0, 5});
    SceneObject& frame = object("Frame", {0, 0, 0});
    BoxCollider& panel = box("Panel", {3, 0, 0});
    panel.transform().setParent(&frame.transform());
    RayHit hit;
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kTol);

    door.transform().setPosition({0, 0, 3});
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 2.5f, kTol);

    // Scale alone changes the result: the door stays at z = 3 but is now 3 m deep, so its face
    // comes forward to 1.5.
    door.transform().setLocalScale({1, 1, 3});
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 1.5f, kTol);

    // A child collider follows its parent.
    frame.transform().setPosition({-3, 0, 1});
    ASSERT_TRUE(physics.rayCast({0, 0, -5}, kAlongZ, hit));
    EXPECT_EQ(hit.collider, &panel);
    EXPECT_NEAR(hit.distance, 5.5f, kTol);

    // Disabled and deactivated colliders are not seen; enabled again, they are.
    panel.setEnabled(false);
    ASSERT_TRUE(physics.rayCast({0, 0, -5}, kAlongZ, hit));
    EXPECT_EQ(hit.collider, &door);
    panel.setEnabled(true);
    // Deactivating the parent must hide the child's collider, although the panel itself is still
    // enabled.
    frame.setActive(false);
    ASSERT_TRUE(physics.rayCast({0, 0, -5}, kAlongZ, hit));
    EXPECT_EQ(hit.collider, &door);
    frame.setActive(true);
    ASSERT_TRUE(physics.rayCast({0, 0, -5}, kAlongZ, hit));
    EXPECT_EQ(hit.collider, &panel);
}

// Queries skip re-checking colliders when only objects without colliders moved; a parent that
// a collider was moved under later must still carry it.
TEST_F(QueryTest, MovesOfCollidersAndTheirNewParentsAreSeenAndOtherMovesChangeNothing) {
    BoxCollider& target = box("Target", {0, 0, 5});
    // Has no collider, so its moves are the kind that queries may ignore. The ray starts from it,
    // and the distance shrinks by one with each move.
    SceneObject& bullet = object("Bullet", {0, 0, 0});
    RayHit hit;
    for (int i = 0; i < 3; ++i) {
        bullet.transform().setPosition({0, 0, static_cast<float>(i)});
        ASSERT_TRUE(physics.rayCast(bullet.transform().position(), kAlongZ, hit));
        EXPECT_EQ(hit.collider, &target);
        EXPECT_NEAR(hit.distance, 4.5f - static_cast<float>(i), kTol);
    }
    // Moved under a plain object first queried as standing still, then that parent moves.
    SceneObject& cart = object("Cart", {0, 0, 0});
    // This query comes before the reparenting on purpose: the cart has then been seen as an object
    // that carries no collider, and that must not stick once the target hangs under it.
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    target.transform().setParent(&cart.transform());
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    cart.transform().setPosition({0, 0, -2});
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 2.5f, kTol);
    SceneObject& rig = object("Rig", {0, 0, 0});
    // Adds a parent two levels above the collider and moves it with no query in between. The
    // target goes from z = 3 to z = 4, so its face is at 3.5.
    cart.transform().setParent(&rig.transform());
    rig.transform().setPosition({0, 0, 1});
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 3.5f, kTol);
}

// Rays walk a tree of the colliders' boxes kept apart from Bullet's: whatever changed since the
// previous ray, in a world big enough for that tree to be built, the next ray sees.
TEST_F(QueryTest, ChangesSinceThePreviousRayAreSeen) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& target)> change;
        const char* hit;  // the object the second ray hits (null: none)
        float distance;
    };
    const Case cases[] = {
        {"added", [this](BoxCollider&) { box("New", {0, 0, 2}); }, "New", 1.5f},
        {"many added", [this](BoxCollider&) {
             // More than doubles the 33 boxes already there, all at y = 5 and clear of the ray, so
             // that many additions arrive at once along with the one that matters.
             for (int i = 0; i < 40; ++i) box("Row", {static_cast<float>(i) + 2, 5, 0});
             box("New", {0, 0, 3});
         }, "New", 2.5f},
        {"moved", [](BoxCollider& b) { b.transform().setPosition({0, 0, 8}); }, "Target", 7.5f},
        {"another moved onto the ray", [this](BoxCollider&) { world.find("Side")->transform().setPosition({0, 0, 2}); },
         "Side", 1.5f},
        {"another grown across the ray", [this](BoxCollider&) {
             // Half of 13 is 6.5, so from x = 6 the box now reaches x = -0.5 and crosses the ray,
             // though its object never moved.
             world.find("Side")->getComponent<BoxCollider>()->setSize({13, 1, 1});
         }, "Side", 1.5f},
        {"moved away", [](BoxCollider& b) { b.transform().setPosition({30, 0, 5}); }, "Back", 19.5f},
        {"resized", [](BoxCollider& b) { b.setSize({1, 1, 5}); }, "Target", 2.5f},
        {"removed", [this](BoxCollider& b) { world.destroyNow(b.object()); }, "Back", 19.5f},
        {"disabled", [](BoxCollider& b) { b.setEnabled(false); }, "Back", 19.5f},
        {"made a trigger", [](BoxCollider& b) { b.setTrigger(true); }, "Target", 4.5f},
        {"layer left out", [](BoxCollider& b) { b.object().setLayer(2); }, "Back", 19.5f},
        {"carried by a falling body", [this](BoxCollider& b) {
             // The simulation moves this one, not a script. Thirty steps are 0.6 s, a fall of
             // about 1.8 m, and 0.5 m is enough to clear the ray.
             b.object().addComponent<RigidBody>();
             fixedSteps(30);
         }, "Back", 19.5f},
        {"a controller walked in", [this](BoxCollider&) {
             auto& c = object("Walker", {3, 0, 2}).addComponent<CharacterController>();
             // Makes a ray see the walker at x = 3 first, so that move is the only change before
             // the next one. A failed ASSERT leaves just this lambda, not the whole test.
             ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, PhysicsWorld::kNoLimit));
             c.move({-3, 0, 0});
         }, "Walker", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scatter of boxes off the ray's line, one beside it, the target on it, and a back wall.
        for (int i = 0; i < 30; ++i) box("Scatter", {static_cast<float>(i % 6) * 3 - 8, 3, static_cast<float>(i / 6) * 3});
        box("Side", {6, 0, 2});
        BoxCollider& target = box("Target", {0, 0, 5});
        box("Back", {0, 0, 20});
        RayHit hit;
        // This first ray is needed for more than the check: it brings the tree up to date, so that
        // the change which follows really comes after it.
        ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
        EXPECT_EQ(hit.collider, &target);
        c.change(target);
        const bool found = physics.rayCast({0, 0, 0}, kAlongZ, hit);
        ASSERT_EQ(found, c.hit != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->object().name(), c.hit);
            EXPECT_NEAR(hit.distance, c.distance, kTol);
        }
        // Objects are gathered first and destroyed afterwards, so the world's list does not change
        // while it is being walked.
        std::vector<SceneObject*> all;
        world.forEachObject([&](SceneObject& o) {
            all.push_back(&o);
            return true;
        }, true);
        for (SceneObject* o : all) world.destroyNow(*o);
    }
}

// A ray from nowhere (NaN or infinite origin) hits nothing, rather than a shape at NaN distance.
TEST_F(QueryTest, RaysFromANonFiniteOriginHitNothing) {
    // Three kinds of shape in a row, since each has its own distance calculation. Comparisons with
    // NaN are false, so a test of the form "farther than the limit, skip" would let a NaN distance
    // through.
    sphere("Ball", {0, 0, 5});
    object("Pill", {0, 0, 8}).addComponent<CapsuleCollider>();
    box("Wall", {0, 0, 11});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Covers bad values both across the ray (x and y) and along it (z).
    for (const Vec3 origin : {Vec3{nan, 0, 0}, Vec3{0, 0, nan}, Vec3{0, inf, 0}, Vec3{-inf, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << origin.x << " " << origin.y << " " << origin.z);
        RayHit hit;
        EXPECT_FALSE(physics.rayCast(origin, kAlongZ, hit));
        EXPECT_TRUE(physics.rayCastAll(Ray{origin, kAlongZ}).empty());
    }
}

TEST_F(QueryTest, TriggersAreHitUnlessLeftOut) {
    box("Zone", {0, 0, 5}).setTrigger(true);
    box("Wall", {0, 0, 10});
    RayHit hit;
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Zone");
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit, PhysicsWorld::kNoLimit, PhysicsWorld::kDefaultRaycastLayers,
                                TriggerHits::Ignore));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    // Sweeps see triggers in the same way.
    ASSERT_TRUE(physics.sphereCast({0, 0, 0}, 0.3f, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Zone");
    // The sphere's centre stops one radius before the face: 4.5 - 0.3 = 4.2. Sweeps are given a
    // wider tolerance than rays.
    EXPECT_NEAR(hit.distance, 4.2f, 2e-3f);
    ASSERT_TRUE(physics.sphereCast({0, 0, 0}, 0.3f, kAlongZ, hit, PhysicsWorld::kNoLimit,
                                   PhysicsWorld::kDefaultRaycastLayers, TriggerHits::Ignore));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    // Changes the default for calls that do not pass a TriggerHits value, for rays and sweeps
    // alike.
    physics.setQueriesHitTriggers(false);
    ASSERT_TRUE(physics.rayCast({0, 0, 0}, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    ASSERT_TRUE(physics.sphereCast({0, 0, 0}, 0.3f, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
}

TEST_F(QueryTest, SphereAndCapsuleCasts) {
    box("Wall", {0, 0, 5});
    box("Ceiling", {0, 2, 0}, {4, 1, 4});  // underside at y = 1.5
    RayHit hit;
    // The sphere touches the wall's face (z = 4.5) when its centre is one radius short of it.
    ASSERT_TRUE(physics.sphereCast({0, 0, 0}, 0.5f, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.0f, 2e-3f);
    expectVec(hit.normal, {0, 0, -1}, 1e-3f, "sphere normal");
    // The reported point is the contact on the wall, not the centre of the sphere, which is at z =
    // 4.0.
    EXPECT_NEAR(hit.point.z, 4.5f, 2e-3f);
    EXPECT_FALSE(physics.sphereCast({0, 0, 0}, 0.5f, kAlongZ, hit, 3.9f));

    // Head-room check of a crouched player: a sphere swept up from the head.
    ASSERT_TRUE(physics.sphereCast({0, 0.5f, 0}, 0.3f, Vec3::up(), hit, 1.0f));
    EXPECT_EQ(hit.collider->object().name(), "Ceiling");
    EXPECT_NEAR(hit.distance, 0.7f, 2e-3f);
    EXPECT_FALSE(physics.sphereCast({0, 0.5f, 0}, 0.3f, Vec3::up(), hit, 0.6f));

    // A sweep that starts overlapping a collider does not report it.
    SceneObject& player = object("Player", {0, 0, 0});
    player.addComponent<CharacterController>();
    ASSERT_TRUE(physics.sphereCast({0, 0, 0}, 0.3f, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Wall");

    // A capsule lying along x, swept along z.
    EXPECT_FALSE(physics.capsuleCast({-1, -3, 0}, {1, -3, 0}, 0.5f, kAlongZ, hit));
    box("Low", {0, -3, 7});
    ASSERT_TRUE(physics.capsuleCast({-1, -3, 0}, {1, -3, 0}, 0.5f, kAlongZ, hit));
    EXPECT_EQ(hit.collider->object().name(), "Low");
    EXPECT_NEAR(hit.distance, 6.0f, 2e-3f);
}

TEST_F(QueryTest, OverlapAndChecks) {
    box("A", {0, 0, 0});
    box("B", {1.4f, 0, 0});   // its face at x = 0.9
    box("C", {3, 0, 0});
    box("Hidden", {0, 0, 1.4f}, Vec3::one(), 2);
    sphere("Ball", {-1.2f, 0, 0}, 0.5f).setTrigger(true);
    auto names = [](const std::vector<Collider*>& list) {
        std::vector<std::string> out;
        for (Collider* c : list) out.push_back(c->object().name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The sphere spans x = 0 to 1: it overlaps A, which ends at 0.5, and just reaches B at 0.9.
    // Names are compared in order, and the colliders come back in the order they were created.
    EXPECT_EQ(names(physics.overlapSphere({0.5f, 0, 0}, 0.5f)), (Names{"A", "B"}));
    // By default overlapSphere includes triggers and the "Ignore Raycast" layer, unlike
    // checkSphere below, which leaves that layer out.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1.0f)), (Names{"A", "B", "Hidden", "Ball"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1.0f, PhysicsWorld::kAllLayers, TriggerHits::Ignore)),
              (Names{"A", "B", "Hidden"}));
    EXPECT_TRUE(physics.overlapSphere({10, 0, 0}, 1.0f).empty());

    // The gap between B (ending at 1.9) and C (starting at 2.5) is 0.6 wide. From its middle a
    // radius of 0.35 touches the boxes and 0.25 fits between them.
    EXPECT_TRUE(physics.checkSphere({2.2f, 0, 0}, 0.35f));
    EXPECT_FALSE(physics.checkSphere({2.2f, 0, 0}, 0.25f));
    EXPECT_FALSE(physics.checkSphere({0, 0, 2.1f}, 0.3f));  // only "Hidden" is there, left out by default
    EXPECT_TRUE(physics.checkSphere({0, 0, 2.1f}, 0.3f, PhysicsWorld::kAllLayers));
    // Both ends are far above and below the boxes, so the overlap comes from the middle of the
    // capsule.
    EXPECT_TRUE(physics.checkCapsule({2.2f, 2, 0}, {2.2f, -2, 0}, 0.35f));
    // The lower cap ends at 1 - 0.35 = 0.65, above the box tops at 0.5.
    EXPECT_FALSE(physics.checkCapsule({2.2f, 2, 0}, {2.2f, 1, 0}, 0.35f));
}

}  // namespace
}  // namespace shadeon::test
