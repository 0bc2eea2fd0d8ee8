/*
 * Checks how a World and its objects find other objects and components by name, path, tag and
 * type, and that the list of roots keeps its order while roots leave and join. By default the
 * look-ups tested here go by activity in the hierarchy, not by the object's own flag alone, so
 * switching a parent off hides its children too.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

TEST(LookupTest, TagAndNameLookupsSkipInactiveObjects) {
    World world;
    SceneObject& a = world.createObject("Key");
    a.setTag("Player");
    SceneObject& parent = world.createObject("Parent");
    SceneObject& b = world.createObject("Key", &parent.transform());
    b.setTag("Player");
    EXPECT_EQ(world.findByTag("Player"), &a);
    EXPECT_EQ(world.findAllByTag("Player").size(), 2u);
    a.setActive(false);
    EXPECT_EQ(world.findByTag("Player"), &b);
    EXPECT_EQ(world.find("Key"), &b);
    EXPECT_EQ(world.find("Parent/Key"), &b);
    // Key below Parent still has its own flag set; the parent alone takes it out of all three
    // look-ups.
    parent.setActive(false);
    EXPECT_EQ(world.findByTag("Player"), nullptr);
    EXPECT_EQ(world.find("Key"), nullptr);
    EXPECT_EQ(world.find("Parent/Key"), nullptr);
}

TEST(LookupTest, ComponentLookupsByType) {
    World world;
    SceneObject& root = world.createObject("Root");
    SceneObject& mid = world.createObject("Mid", &root.transform());
    SceneObject& leaf = world.createObject("Leaf", &mid.transform());
    SceneObject& off = world.createObject("Off", &root.transform());
    Probe& lp = probe(leaf, "leaf");
    Probe& op = probe(off, "off");
    Quiet& rq = root.addComponent<Quiet>();
    off.setActive(false);

    EXPECT_EQ(root.getComponent<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &lp);
    // The object off is inactive, so its probe is counted only when true is passed; the world-wide
    // searches below have to leave it out as well.
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(leaf.getComponentInParent<Quiet>(), &rq);
    EXPECT_EQ(leaf.transform().root().object().getComponent<Quiet>(), &rq);
    EXPECT_EQ(leaf.getComponent<Behaviour>(), &lp);  // by base type
    EXPECT_EQ(world.findComponent<Probe>(), &lp);
    EXPECT_EQ(world.findComponents<Probe>().size(), 1u);
    (void)op;
}

TEST(LookupTest, RootsKeepTheirOrderAsOthersLeave) {
    World world;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 8; ++i) made.push_back(&world.createObject("R" + std::to_string(i)));
    auto names = [&] {
        std::string out;
        for (SceneObject* r : world.sceneRoots()) out += r->name() + " ";
        return out;
    };
    auto visited = [&] {
        std::string out;
        world.forEachObject([&](SceneObject& o) {
            out += o.name() + " ";
            return true;
        });
        return out;
    };
    // destroyNow leaves the pointer in made dangling, so only entries of living objects are used
    // from here on.
    world.destroyNow(*made[1]);
    EXPECT_EQ(visited(), "R0 R2 R3 R4 R5 R6 R7 ");
    EXPECT_EQ(names(), "R0 R2 R3 R4 R5 R6 R7 ");
    EXPECT_EQ(made[7]->transform().siblingIndex(), 6);
    // Past half of the list gone, and roots leaving and joining in between.
    world.destroyNow(*made[3]);
    made[2]->transform().setParent(&made[0]->transform());
    world.destroyNow(*made[4]);
    EXPECT_EQ(world.find("R5"), made[5]);
    EXPECT_EQ(world.find("R0/R2"), made[2]);
    // R2 comes back at the end, not in its old place: the roots go from R0 R5 R6 R7 to R0 R5 R6 R7
    // R2. Moving R6 to the persistent roots and destroying R5 leaves R0 R7 R2, with R6 visited
    // last.
    made[2]->transform().setParent(nullptr);
    world.keepAcrossLoads(*made[6]);
    world.destroyNow(*made[5]);
    EXPECT_EQ(visited(), "R0 R7 R2 R6 ");
    EXPECT_EQ(names(), "R0 R7 R2 ");
    ASSERT_EQ(world.persistentRoots().size(), 1u);
    EXPECT_EQ(world.persistentRoots().front(), made[6]);
    EXPECT_EQ(made[2]->transform().siblingIndex(), 2);
    world.createObject("R8");
    EXPECT_EQ(names(), "R0 R7 R2 R8 ");
}

}  // namespace
}  // namespace shadeon::test
