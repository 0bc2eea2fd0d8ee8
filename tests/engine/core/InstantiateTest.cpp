/*
 * Copies object trees and checks what the copies share with the original and what they own.
 * References to objects inside the copied tree must lead to their counterparts in the copy, while
 * references to anything outside stay as they were. The probes' event log shows which lifecycle
 * callbacks a copy triggers, so it is cleared before the copies whose events matter.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

TEST(InstantiateTest, DeepCopyRemapsReferencesIntoTheCopy) {
    World world;
    events().clear();
    SceneObject& outside = world.createObject("Outside");
    SceneObject& root = world.createObject("Crate");
    root.setTag("Box");
    root.setLayer(4);
    SceneObject& lid = world.createObject("Lid", &root.transform());
    lid.transform().setLocalPosition({0, 1, 0});
    SceneObject& hidden = world.createObject("Hidden", &root.transform());
    hidden.setActive(false);
    Probe& rp = probe(root, "root");
    Probe& lp = probe(lid, "lid");
    rp.target = &lid;       // inside: points at the copy's lid
    rp.peer = &lp;          // inside, a component
    lp.target = &outside;   // outside: kept
    rp.numbers = {1, 2, 3};
    rp.speed = 4.5f;
    rp.setEnabled(false);

    // Drops the events of building the original, so the list checked at the end holds only those
    // of the copy.
    events().clear();
    SceneObject& copy = world.instantiate(root, Vec3{5, 0, 0}, Quat::identity());
    EXPECT_EQ(copy.name(), "Crate(Clone)");
    EXPECT_EQ(copy.tag(), "Box");
    EXPECT_EQ(copy.layer(), 4);
    EXPECT_EQ(copy.transform().position(), (Vec3{5, 0, 0}));
    ASSERT_EQ(copy.transform().childCount(), 2);
    SceneObject& copyLid = copy.transform().child(0)->object();
    SceneObject& copyHidden = copy.transform().child(1)->object();
    // The lid keeps its local offset (0, 1, 0) under a root placed at (5, 0, 0), which gives (5,
    // 1, 0).
    EXPECT_EQ(copyLid.transform().position(), (Vec3{5, 1, 0}));
    EXPECT_FALSE(copyHidden.activeSelf());

    Probe* crp = copy.getComponent<Probe>();
    Probe* clp = copyLid.getComponent<Probe>();
    ASSERT_TRUE(crp && clp);
    // Addresses are compared, because a lookup by name or value could not tell the copied lid from
    // the original.
    EXPECT_EQ(crp->target.get(), &copyLid);
    EXPECT_EQ(crp->peer.get(), clp);
    EXPECT_EQ(clp->target.get(), &outside);
    EXPECT_EQ(crp->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(crp->speed, 4.5f);
    EXPECT_FALSE(crp->enabled());
    // The original is untouched.
    EXPECT_EQ(rp.target.get(), &lid);
    // Created at once; the disabled copy is created but not enabled.
    EXPECT_EQ(events(), (std::vector<std::string>{"root.create", "lid.create", "lid.enable"}));
}

TEST(InstantiateTest, CopyUnderParentKeepsLocalPose) {
    World world;
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({0, 0, 10});
    SceneObject& original = world.createObject("O");
    original.transform().setLocalPosition({1, 0, 0});
    SceneObject& copy = world.instantiate(original, &parent.transform());
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    // The local position (1, 0, 0) is kept and now counts from the parent at (0, 0, 10), so the
    // world position becomes (1, 0, 10).
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 0, 10}));
}

TEST(InstantiateTest, CopyOfAnInactiveTemplateStaysQuiet) {
    World world;
    events().clear();
    SceneObject& t = world.createObject("T");
    t.setActive(false);
    // Added to an inactive object, the probe records nothing yet. The original is never activated,
    // so the events at the end come from the copy, which carries the label "t" over.
    probe(t, "t");
    SceneObject& copy = world.instantiate(t);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(events().empty());
    copy.setActive(true);
    EXPECT_EQ(events(), (std::vector<std::string>{"t.create", "t.enable"}));
}

TEST(InstantiateTest, EveryCopyPointsIntoItself) {
    World world;
    SceneObject& outside = world.createObject("Outside");
    SceneObject& root = world.createObject("Rig");
    SceneObject& arm = world.createObject("Arm", &root.transform());
    Probe& rp = probe(root, "root");
    rp.target = &arm;
    rp.peer = &probe(outside, "outside");
    SceneObject& first = world.instantiate(root);
    SceneObject& second = world.instantiate(root);
    // The source's target is already remapped to its own arm, so copying it must remap once more.
    // A reference still leading to the first copy or to the original would fail the check below.
    SceneObject& third = world.instantiate(first);  // a copy of a copy
    for (SceneObject* copy : {&first, &second, &third}) {
        const Probe* p = copy->getComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->target.get(), &copy->transform().child(0)->object());
        EXPECT_EQ(p->peer.get(), outside.getComponent<Probe>());
    }
    // Each copy appends its suffix to the name of its source, whether or not that already has one.
    EXPECT_EQ(third.name(), "Rig(Clone)(Clone)");
}

}  // namespace
}  // namespace shadeon::test
