// Physics components declared in scene files and copied by instantiate.
#include "PhysicsFixture.h"
#include "core/SceneManager.h"

namespace shadeon::test {
namespace {

// Loads components from scene files and copies them with instantiate, then checks the result both
// through getters and through ray casts. The rays matter because they show that a value reached
// the live physics shape and not just the component. SetUp has to register the classes and set the
// content root before a test loads a scene by name.
class ColliderDataTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        registerPhysicsClasses();
        world.scenes().setContentRoot(std::string(SHADEON_SOURCE_DIR) + "/tests/engine/physics/data");
    }
    // On a miss it returns "none" and leaves the distance as it was. The mask defaults to all
    // layers, wider than rayCast's own default, so colliders on "Ignore Raycast" are found too.
    std::string firstHit(Vec3 origin, Vec3 direction, float& distance, unsigned mask = PhysicsWorld::kAllLayers) {
        RayHit hit;
        if (!physics.rayCast(origin, direction, hit, PhysicsWorld::kNoLimit, mask)) return "none";
        distance = hit.distance;
        return hit.collider->object().name();
    }
};

TEST_F(ColliderDataTest, SceneFilesDeclareEveryPhysicsComponent) {
    // A failed load must stop the test here, since the lookups below dereference what find returns
    // without a null check.
    ASSERT_TRUE(world.scenes().loadSceneNow("PhysicsFixture")) << world.log().entries().back().text;
    float d = 0;

    // Box: size and centre scaled by the transform (2x): 1 m cube whose centre sits 0.5 m up.
    auto* crateBox = world.find("Crate")->getComponent<BoxCollider>();
    EXPECT_TRUE(crateBox->size() == (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(firstHit({0, 3.5f, 0}, {0, 0, 1}, d), "Crate");
    EXPECT_NEAR(d, 4.5f, 1e-4f);
    EXPECT_EQ(firstHit({0, 2.45f, 0}, {0, 0, 1}, d), "none");  // below the raised centre's box
    auto* body = world.find("Crate")->getComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->mass(), 4);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 1);
    EXPECT_EQ(crateBox->attachedBody(), body);

    // Trigger sphere on the "Ignore Raycast" layer: left out of default rays.
    auto* zone = world.find("Zone")->getComponent<SphereCollider>();
    EXPECT_TRUE(zone->isTrigger());
    EXPECT_FLOAT_EQ(zone->radius(), 1.5f);
    EXPECT_EQ(firstHit({5, 1, -5}, {0, 0, 1}, d), "Zone");
    // From z = -5 a distance of 3.5 puts the surface at z = -1.5, one radius in front of z = 0.
    EXPECT_NEAR(d, 3.5f, 1e-4f);
    EXPECT_EQ(firstHit({5, 1, -5}, {0, 0, 1}, d, PhysicsWorld::kDefaultRaycastLayers), "none");

    // Capsule along x: its cap reaches 2 m from its centre.
    EXPECT_EQ(world.find("Pipe")->getComponent<CapsuleCollider>()->direction(), 0);
    EXPECT_EQ(firstHit({-10, 1, 0}, {1, 0, 0}, d), "Pipe");
    EXPECT_NEAR(d, 3.0f, 1e-4f);

    // Mesh: a ramp seen from above.
    EXPECT_EQ(world.find("Ramp")->getComponent<MeshCollider>()->indices().size(), 6u);
    EXPECT_EQ(firstHit({0, 5, -7}, {0, -1, 0}, d), "Ramp");
    EXPECT_NEAR(d, 4.5f, 1e-4f);

    auto* cc = world.find("Player")->getComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->height(), 1.8f);
    EXPECT_FLOAT_EQ(cc->radius(), 0.4f);
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 50);
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.4f);
    EXPECT_FLOAT_EQ(cc->skinWidth(), 0.05f);
    EXPECT_EQ(firstHit({0, 10, 0}, {0, -1, 0}, d), "Player");
    // The top is half the height (0.9) above a centre at 1.08 + 0.1, so at y = 2.08, and the ray
    // travels 7.92. Skin width adds nothing to what a ray sees.
    EXPECT_NEAR(d, 10 - (1.08f + 0.1f + 0.9f), 1e-4f);
}

TEST_F(ColliderDataTest, BadFieldValuesAreRefused) {
    EXPECT_FALSE(world.scenes().loadSceneNow("PhysicsBadField"));
    EXPECT_TRUE(world.log().contains("field \"size\"", LogLevel::Error));
    // overlapSphere covers all layers and triggers by default, so zero means the refused scene
    // left no collider near the origin.
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 5).size(), 0u);
}

TEST_F(ColliderDataTest, InstantiateCopiesShapesAndBodies) {
    SceneObject& original = object("Barrel", {0, 0, 0});
    CapsuleCollider& capsule = original.addComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.2f);
    capsule.setTrigger(true);
    original.addComponent<RigidBody>().setMass(7);

    SceneObject& copy = world.instantiate(original, {10, 0, 0}, Quat::identity());
    auto* copied = copy.getComponent<CapsuleCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->radius(), 0.3f);
    EXPECT_TRUE(copied->isTrigger());
    EXPECT_FLOAT_EQ(copy.getComponent<RigidBody>()->mass(), 7);
    // The copy's collider must belong to the copy's own body, not to the original's.
    EXPECT_EQ(copied->attachedBody(), copy.getComponent<RigidBody>());
    RayHit hit;
    // The ray runs at x = 10, well clear of the original, and no step has been run since
    // instantiate. It meets the copy at 5 - 0.3 = 4.7.
    ASSERT_TRUE(physics.rayCast({10, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, copied);
    EXPECT_NEAR(hit.distance, 4.7f, 1e-4f);
}

}  // namespace
}  // namespace shadeon::test
