#include <gtest/gtest.h>

#include "Probe.h"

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
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(leaf.getComponentInParent<Quiet>(), &rq);
    EXPECT_EQ(leaf.transform().root().object().getComponent<Quiet>(), &rq);
    EXPECT_EQ(leaf.getComponent<Behaviour>(), &lp);  // by base type
    EXPECT_EQ(world.findComponent<Probe>(), &lp);
    EXPECT_EQ(world.findComponents<Probe>().size(), 1u);
    (void)op;
}

}  // namespace
}  // namespace shadeon::test
