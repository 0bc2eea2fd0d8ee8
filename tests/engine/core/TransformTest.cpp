/*
 * Checks Transform on small object trees, each in a fresh World: angle conventions, world poses
 * through parents, changes of parent, turning about a point, and lookup by path. Poses are mostly
 * set on one side, local or world, and read back on the other, so the conversion is tested in both
 * directions. Positions and directions are compared with a tolerance, while order, parents and
 * logged events must match exactly.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

// Compares axis by axis; 1e-4 allows for float rounding in the rotations, where the cosine of 90
// degrees is not exactly 0. Failures are reported at these lines, not at the caller's.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, EulerConventions) {
    World world;
    Transform& t = world.createObject("T").transform();
    t.setEuler({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});  // yaw(90) turns +z to +x
    t.setEuler({30, 0, 0});
    // The exact value is -sin(30) = -0.5; the bound only has to settle the sign and rough size.
    EXPECT_LT(t.forward().y, -0.4f);  // a positive x angle looks down
    // Both angles are out of range on purpose: -10 + 360 = 350 and 370 - 360 = 10.
    t.setEuler({-10, 370, 0});
    expectNear(t.euler(), {350, 10, 0});  // read back in [0, 360)
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    World world;
    Transform& parent = world.createObject("P").transform();
    Transform& child = world.createObject("C", &parent).transform();
    parent.setPosition({10, 0, 0});
    parent.setEuler({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({0, 0, 1});
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.forward(), {1, 0, 0});
    // One unit ahead of the child is scaled by 2 and turned into +x: 12 + 2 = 14.
    expectNear(child.transformPoint({0, 0, 1}), {14, 0, 0});
    expectNear(child.inverseTransformPoint({14, 0, 0}), {0, 0, 1});
    // Vectors take the chain's rotation and scale but not its offset; directions only the rotation.
    expectNear(child.transformVector({0, 0, 1}), {2, 0, 0});
    expectNear(child.transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(child.inverseTransformVector({2, 0, 0}), {0, 0, 1});
    child.setPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0), and dividing by its scale of 2 leaves 2.5.
    expectNear(child.localPosition(), {0, 2.5f, 0});
    // Facing is set in world axes, whatever the parent's turn; a zero direction changes nothing.
    child.setForward({0, 0, -1});
    expectNear(child.forward(), {0, 0, -1});
    child.setForward({});
    expectNear(child.forward(), {0, 0, -1});
}

TEST(TransformTest, ReparentingWithAndWithoutKeepingTheWorldPose) {
    World world;
    Transform& a = world.createObject("A").transform();
    Transform& b = world.createObject("B").transform();
    Transform& c = world.createObject("C").transform();
    a.setPosition({1, 0, 0});
    b.setPosition({0, 0, 5});
    b.setEuler({0, 180, 0});
    c.setPosition({2, 0, 0});
    // Keeping the world pose rewrites the local one: 2 - 1 = 1 on x.
    c.setParent(&a, true);
    expectNear(c.position(), {2, 0, 0});
    expectNear(c.localPosition(), {1, 0, 0});
    // Here the local pose stays and the world one moves: b's half turn makes (1, 0, 0) into (-1,
    // 0, 0), and b's position adds 5 on z.
    c.setParent(&b, false);
    expectNear(c.localPosition(), {1, 0, 0});
    expectNear(c.position(), {-1, 0, 5});
    c.setParent(nullptr, true);
    expectNear(c.position(), {-1, 0, 5});
    // An object that loses its parent goes to the end of the scene roots.
    EXPECT_EQ(world.sceneRoots().back(), &c.object());

    // A cycle is refused.
    a.setParent(&b);
    // Because a is already below b, this would close a loop; b stays a root and an error is
    // logged.
    b.setParent(&a);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_TRUE(world.log().contains("own descendant", LogLevel::Error));
}

TEST(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    World world;
    events().clear();
    SceneObject& off = world.createObject("Off");
    off.setActive(false);
    SceneObject& o = world.createObject("O");
    probe(o, "o");
    // Drops what setting up the probe logged, so only the effect of the new parent is compared.
    events().clear();
    o.transform().setParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(events(), (std::vector<std::string>{"o.disable"}));
}

TEST(TransformTest, RotateAroundAndLookAt) {
    World world;
    Transform& t = world.createObject("T").transform();
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, Vec3::up(), 90);
    // The quarter turn that takes +z to +x takes +x to -z.
    expectNear(t.position(), {0, 0, -1});
    t.lookAt({0, 0, 5});
    expectNear(t.forward(), {0, 0, 1});
    t.setLocalRotation(Quat{0, 0, 0, 2});  // normalised on the way in
    EXPECT_NEAR(t.localRotation().w, 1.0f, 1e-6f);
}

TEST(TransformTest, FindByPathAndSiblingOrder) {
    World world;
    Transform& root = world.createObject("Root").transform();
    Transform& a = world.createObject("A", &root).transform();
    Transform& b = world.createObject("B", &root).transform();
    world.createObject("Leaf", &a);
    EXPECT_EQ(root.find("A/Leaf")->object().name(), "Leaf");
    EXPECT_EQ(root.find("B/Leaf"), nullptr);
    // Moving b to the front pushes a from 0 to 1.
    b.setSiblingIndex(0);
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(a.siblingIndex(), 1);
    // path() starts at the scene root and includes its name, while find() takes a path below the
    // object it is called on.
    EXPECT_EQ(root.find("A/Leaf")->object().path(), "Root/A/Leaf");
}

}  // namespace
}  // namespace shadeon::test
