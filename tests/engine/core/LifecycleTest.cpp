/*
 * Checks the order in which a World calls the steps of its behaviours, from creation to
 * destruction, also when callbacks destroy, spawn, toggle or throw in mid-pass. Probes and Hazards
 * append "label.step" strings to one shared events() list; a test drives the world with step() or
 * frames() and compares the list with an exact sequence. The list outlives a world, so it is
 * cleared before the part under test. Many sequences depend on when a fixed step falls due: 60
 * frames at 60 fps hold 50 of them, one per 0.02 s of game time.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

using Events = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // events() is a static list shared by the whole process, so entries of an earlier test would
    // otherwise stand in front of the new ones.
    void SetUp() override { events().clear(); }
    World world;
};

// Creation and enabling run inside addComponent, while the start step waits for the next frame. In
// frame 1 game time reaches 0.033 s, which passes the first step at 0.02 s, so the fixed step
// comes between the two frame steps.
TEST_F(LifecycleTest, StepsRunInFrameOrder) {
    SceneObject& o = world.createObject("A");
    probe(o, "a");
    EXPECT_EQ(events(), (Events{"a.create", "a.enable"}));
    events().clear();
    frames(world, 2);  // frame 0 has no fixed step at 60 fps; frame 1 has one
    EXPECT_EQ(events(), (Events{"a.start", "a.frame", "a.late", "a.fixed", "a.frame", "a.late"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    SceneObject& o = world.createObject("A");
    o.setActive(false);
    probe(o, "a");
    // Time runs on while the object is off: three frames make 0.05 s and use up two fixed steps.
    // The fourth reaches 0.067 s and takes the one due at 0.06 s, so the probe sees one fixed
    // step, not a backlog.
    frames(world, 3);
    EXPECT_TRUE(events().empty());
    o.setActive(true);
    EXPECT_EQ(events(), (Events{"a.create", "a.enable"}));
    events().clear();
    frames(world);  // a frame with a fixed step
    EXPECT_EQ(events(), (Events{"a.start", "a.fixed", "a.frame", "a.late"}));
    events().clear();
    o.setActive(false);
    frames(world, 2);
    EXPECT_EQ(events(), (Events{"a.disable"}));
}

// Creation follows the object's activation; enabling and starting also need the component's own
// flag. Adding the probe to an inactive object lets the flag be cleared before any step has run,
// whereas on an active object addComponent would already have logged a.enable.
TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    SceneObject& o = world.createObject("A");
    o.setActive(false);
    Probe& p = probe(o, "a");
    p.setEnabled(false);
    o.setActive(true);
    frames(world);
    EXPECT_EQ(events(), (Events{"a.create"}));
    events().clear();
    p.setEnabled(true);
    frames(world);  // the world's first frame has no fixed step, this one has
    EXPECT_EQ(events(), (Events{"a.enable", "a.start", "a.fixed", "a.frame", "a.late"}));
    events().clear();
    p.setEnabled(false);
    p.setEnabled(true);
    frames(world);  // starts only once; re-enabled components go back on the step lists
    EXPECT_EQ(events(), (Events{"a.disable", "a.enable", "a.fixed", "a.frame", "a.late"}));
}

TEST_F(LifecycleTest, ParentActivationSwitchesChildren) {
    SceneObject& parent = world.createObject("P");
    SceneObject& child = world.createObject("C", &parent.transform());
    SceneObject& hidden = world.createObject("H", &parent.transform());
    hidden.setActive(false);
    parent.setActive(false);
    probe(child, "c");
    probe(hidden, "h");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(events().empty());

    parent.setActive(true);
    EXPECT_EQ(events(), (Events{"c.create", "c.enable"}));  // the child with its own flag off stays off
    EXPECT_FALSE(hidden.activeInHierarchy());
    events().clear();
    parent.setActive(false);
    EXPECT_EQ(events(), (Events{"c.disable"}));
    EXPECT_TRUE(child.activeSelf());
}

// Activation must mark the whole subtree active before it runs the first creation step. find()
// skips inactive objects, so if First were activated and created on its own, Later would still be
// inactive and the look-up would return null.
TEST_F(LifecycleTest, CreationStepSeesWholeSubtreeActive) {
    // A look-up from one object's creation step finds a sibling that comes later.
    struct Finder : Behaviour {
        bool found = false;
        void onCreate() override { found = world().find("Later") != nullptr; }
        static void describe(ClassBuilder<Finder>& c) { c.name("Finder"); }
    };
    SceneObject& root = world.createObject("Root");
    root.setActive(false);
    SceneObject& first = world.createObject("First", &root.transform());
    world.createObject("Later", &root.transform());
    Finder& f = first.addComponent<Finder>();
    root.setActive(true);
    EXPECT_TRUE(f.found);
}

// A behaviour's start step comes before its first fixed step, also when the frame that follows
// its making begins with fixed steps.
TEST_F(LifecycleTest, StartStepsRunBeforeTheFirstFixedStep) {
    struct Spawner : Behaviour {
        bool done = false;
        void onFixedStep() override {
            if (done) return;
            done = true;
            probe(world().createObject("Spawned"), "s");
            events().push_back("spawned");
        }
        static void describe(ClassBuilder<Spawner>& c) { c.name("Spawner"); }
    };
    struct Case {
        const char* name;
        bool spawned;  // made by a fixed-step handler, else before the frame
        double frame;  // [Unit: s]
        Events expected;
    };
    const Case cases[] = {
        {"made before a frame at 30 fps", false, 1.0 / 30, {"s.start", "s.fixed", "s.frame", "s.late"}},
        {"made in the first of two fixed steps", true, 0.04,
         {"s.create", "s.enable", "spawned", "s.start", "s.fixed", "s.frame", "s.late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world because the counts need an empty fixed-step remainder: 1/30
        // s then holds one step of 0.02 s, and 0.04 s holds two.
        World w;
        if (c.spawned) {
            w.createObject("Spawner").addComponent<Spawner>();
            w.step(0);
        } else {
            probe(w.createObject("A"), "s");
        }
        events().clear();
        // In the spawned case the first fixed step makes the probe, its start step runs, and the
        // second fixed step reaches it: s.fixed appears once although the frame holds two.
        w.step(c.frame);
        EXPECT_EQ(lifecycleEvents(), c.expected);
        events().clear();
    }
}

// An object made in the frame step is created and enabled at once, but its start, frame and late
// steps all wait for the next frame. One made in a fixed step still starts within the same frame.
TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartBeforeTheirFirstFrameStep) {
    struct Spawner : Behaviour {
        bool done = false;
        void onFrame() override {
            if (done) return;
            done = true;
            SceneObject& o = world().createObject("Spawned");
            probe(o, "s");
            events().push_back("spawned");
        }
        static void describe(ClassBuilder<Spawner>& c) { c.name("Spawner"); }
    };
    world.createObject("Spawner").addComponent<Spawner>();
    frames(world);
    EXPECT_EQ(events(), (Events{"s.create", "s.enable", "spawned"}));
    events().clear();
    frames(world);  // its start comes before this frame's fixed step too
    EXPECT_EQ(events(), (Events{"s.start", "s.fixed", "s.frame", "s.late"}));
}

// destroy() only queues the victim; the end steps run after the late steps. They go through the
// subtree twice, parent before child: every disable step comes before the first destroy step.
TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    struct Killer : Behaviour {
        Ref<SceneObject> victim;
        void onFrame() override {
            if (victim) world().destroy(*victim);
        }
        static void describe(ClassBuilder<Killer>& c) { c.name("Killer"); }
    };
    SceneObject& victim = world.createObject("Victim");
    SceneObject& child = world.createObject("Child", &victim.transform());
    probe(victim, "v");
    probe(child, "c");
    frames(world);
    events().clear();
    Killer& k = world.createObject("Killer").addComponent<Killer>();
    k.victim = &victim;
    Ref<SceneObject> ref(&child);
    frames(world);
    // The victim still had its late step in the frame of the destroy call.
    EXPECT_EQ(events(), (Events{"v.fixed", "c.fixed", "v.frame", "c.frame", "v.late", "c.late", "v.disable",
                                "c.disable", "v.destroy", "c.destroy"}));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(world.find("Victim"), nullptr);
}

// 29 frames make 0.483 s and 31 make 0.517 s, one frame on each side of the delay. Frame 30 lands
// on the limit itself, where rounding would decide, so it is not checked.
TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    SceneObject& o = world.createObject("A");
    Ref<SceneObject> ref(&o);
    world.destroy(o, 0.5f);
    frames(world, 29);
    EXPECT_NE(ref.get(), nullptr);
    frames(world, 2);
    EXPECT_EQ(ref.get(), nullptr);
}

// A throw ends only the callback it came from: the world logs class, object name and step, then
// goes on. Good is made after Bad, so g.frame shows that the pass was not cut short.
TEST_F(LifecycleTest, FailingStepIsLoggedAndTheFrameGoesOn) {
    struct Broken : Behaviour {
        void onFrame() override { throw std::runtime_error("boom"); }
        static void describe(ClassBuilder<Broken>& c) { c.name("Broken"); }
    };
    world.createObject("Bad").addComponent<Broken>();
    Probe& p = probe(world.createObject("Good"), "g");
    struct NullUser : Behaviour {
        Ref<SceneObject> missing;
        void onStart() override { missing->setActive(false); }
        static void describe(ClassBuilder<NullUser>& c) { c.name("NullUser"); }
    };
    world.createObject("Null").addComponent<NullUser>();
    events().clear();
    frames(world);
    EXPECT_EQ(events(), (Events{"g.start", "g.frame", "g.late"}));
    EXPECT_TRUE(world.log().contains("Broken on 'Bad' failed in frame step: boom", LogLevel::Error));
    EXPECT_TRUE(world.log().contains("NullUser on 'Null' failed in start", LogLevel::Error));
    (void)p;
}

TEST_F(LifecycleTest, ComponentDestroyRunsItsEndSteps) {
    SceneObject& o = world.createObject("A");
    Probe& p = probe(o, "a");
    Ref<Probe> ref(&p);
    events().clear();
    world.destroy(p);
    frames(world);
    EXPECT_EQ(events(), (Events{"a.start", "a.frame", "a.late", "a.disable", "a.destroy"}));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);  // the transform stays
}

// Scale zero freezes game time but not unscaled time, so the ten frames add nothing towards the
// next fixed step. The 60 frames that follow start from an empty remainder and their full second
// gives exactly 50.
TEST_F(LifecycleTest, GameTimeScaleZeroStopsFixedStepsButNotFrames) {
    SceneObject& o = world.createObject("A");
    probe(o, "a");
    world.time().setScale(0);
    events().clear();
    frames(world, 10);
    EXPECT_EQ(std::count(events().begin(), events().end(), "a.fixed"), 0);
    EXPECT_EQ(std::count(events().begin(), events().end(), "a.frame"), 10);
    EXPECT_EQ(world.time().frameTime(), 0.0f);
    EXPECT_NEAR(world.time().unscaledTime(), 10.0 / 60.0, 1e-9);
    world.time().setScale(1);
    events().clear();
    frames(world, 60);
    EXPECT_EQ(std::count(events().begin(), events().end(), "a.fixed"), 50);
}

// Ends its object at once from one step, then fails in that same step.
class Doomed : public Behaviour {
public:
    std::string at;
    void onStart() override { end("start"); }
    void onFrame() override { end("frame step"); }
    void onLateFrame() override { end("late step"); }
    static void describe(ClassBuilder<Doomed>& c) { c.name("Doomed"); }

private:
    void end(const std::string& step) {
        if (step != at) return;
        // Nothing may touch a member after destroyNow, since this object may be gone; the throw
        // uses only a literal. The exception then reaches the world with no component left to ask
        // for its name.
        world().destroyNow(object());
        throw std::runtime_error("gone");
    }
};

// The log entry has to be put together without the dead component. The start message can still
// give the class name, while the frame and late messages give the step alone.
TEST_F(LifecycleTest, FailingStepThatEndedItsOwnObjectIsStillLogged) {
    const std::pair<const char*, const char*> cases[] = {
        {"start", "Doomed on a destroyed object failed in start: gone"},
        {"frame step", "A component that was destroyed in its frame step failed: gone"},
        {"late step", "A component that was destroyed in its late step failed: gone"},
    };
    for (const auto& [step, message] : cases) {
        SCOPED_TRACE(step);
        world.createObject("D").addComponent<Doomed>().at = step;
        frames(world);
        EXPECT_TRUE(world.log().contains(message, LogLevel::Error));
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

// Callbacks that destroy or re-enable components in the middle of the pass that runs them: the
// pass goes on with what is left, every component still gets each of its steps once, and
// nothing runs after a component's destroy step.
struct MidPassCase {
    const char* armedAt;
    Mischief mischief;
    bool componentFirst;  // the component is destroyed on its own before its object
    Events expected;
};

// The hazard h sits between a and b, so components on both sides of it are covered. In the first
// case h destroys the object from its create step: a was enabled and gets disable and destroy, h
// was created but not enabled and gets destroy alone, and b, never created, gets nothing.
TEST_F(LifecycleTest, CallbacksMayDestroyOrReenableDuringThePassThatRunsThem) {
    const MidPassCase cases[] = {
        {"create", Mischief::DestroyObjectNow, false,
         {"a.create", "a.enable", "h.create", "a.disable", "a.destroy", "h.destroy"}},
        {"enable", Mischief::DestroySelfNow, false,
         {"a.create", "a.enable", "h.create", "h.enable", "h.disable", "h.destroy", "b.create", "b.enable", "a.start",
          "b.start", "a.disable", "b.disable", "a.destroy", "b.destroy"}},
        {"enable", Mischief::DestroyPeerNow, false,
         {"a.create", "a.enable", "h.create", "h.enable", "a.disable", "a.destroy", "b.create", "b.enable", "h.start",
          "b.start", "h.disable", "b.disable", "h.destroy", "b.destroy"}},
        {"start", Mischief::DestroyObjectNow, false,
         {"a.create", "a.enable", "h.create", "h.enable", "b.create", "b.enable", "a.start", "h.start", "a.disable",
          "h.disable", "b.disable", "a.destroy", "h.destroy", "b.destroy"}},
        {"destroy", Mischief::DestroyPeerNow, false,
         {"a.create", "a.enable", "h.create", "h.enable", "b.create", "b.enable", "a.start", "h.start", "b.start",
          "a.disable", "h.disable", "b.disable", "a.destroy", "h.destroy", "b.destroy"}},
        {"destroy", Mischief::Reenable, true,
         {"a.create", "a.enable", "h.create", "h.enable", "b.create", "b.enable", "a.start", "h.start", "b.start",
          "h.disable", "h.destroy", "a.disable", "b.disable", "a.destroy", "b.destroy"}},
        {"disable", Mischief::DestroyObjectNow, true,
         {"a.create", "a.enable", "h.create", "h.enable", "b.create", "b.enable", "a.start", "h.start", "b.start",
          "h.disable", "a.disable", "b.disable", "a.destroy", "h.destroy", "b.destroy"}},
    };
    for (const MidPassCase& c : cases) {
        SCOPED_TRACE(std::string(c.armedAt) + " case " + std::to_string(&c - cases));
        events().clear();
        SceneObject& o = world.createObject("A");
        // The object is off while the hazards are added and armed; on an active one, create and
        // enable would run inside hazard() before armedAt is set.
        o.setActive(false);
        Hazard& a = hazard(o, "a");
        Hazard& h = hazard(o, "h");
        hazard(o, "b");
        h.armedAt = c.armedAt;
        h.mischief = c.mischief;
        h.peer = &a;
        // The mischief may end the object or h during setActive or the frame, after which o and h
        // dangle. These Refs turn null instead and guard the destroy calls below.
        Ref<SceneObject> object(&o);
        Ref<Hazard> armed(&h);
        o.setActive(true);
        frames(world);
        // With componentFirst both requests wait for the end of the same frame. In the last case
        // h.disable destroys the whole object while h itself is being ended, so the second request
        // meets an object already gone, and h must still get exactly one destroy step.
        if (c.componentFirst && armed) world.destroy(*armed);
        if (object) world.destroy(*object);
        frames(world);
        EXPECT_EQ(events(), c.expected);
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

// Children that leave, or join, an object while it ends do not outlive it or keep pointing at it.
struct EndingHierarchyCase {
    bool onChild;  // the hazard sits on the child, else on the parent
    const char* armedAt;
    Mischief mischief;
};

// DetachSelf makes the child a root while its parent is being destroyed, and SpawnChild adds a new
// object under a parent that is ending. Both must still end within the same destroyNow call, which
// is why the counts are checked before another frame runs.
TEST_F(LifecycleTest, HierarchyChangesWhileAnObjectEndsLeaveNothingDangling) {
    const EndingHierarchyCase cases[] = {
        {true, "destroy", Mischief::DetachSelf},
        {true, "disable", Mischief::DetachSelf},
        {false, "destroy", Mischief::SpawnChild},
        {false, "disable", Mischief::SpawnChild},
    };
    for (const EndingHierarchyCase& c : cases) {
        SCOPED_TRACE(std::string(c.onChild ? "child " : "parent ") + c.armedAt);
        events().clear();
        SceneObject& parent = world.createObject("P");
        SceneObject& child = world.createObject("C", &parent.transform());
        Hazard& h = hazard(c.onChild ? child : parent, "h");
        h.armedAt = c.armedAt;
        h.mischief = c.mischief;
        world.destroyNow(parent);
        EXPECT_EQ(world.objectCount(), 0u);
        EXPECT_TRUE(world.sceneRoots().empty());
        EXPECT_EQ(world.find("C"), nullptr);
        EXPECT_EQ(std::count(events().begin(), events().end(), "h.destroy"), 1);
        frames(world);
    }
}

// b goes with its object, while c loses only its probe. Two short steps are run so that a repeated
// start would show in the second.
TEST_F(LifecycleTest, ThingsEndedBeforeTheirFirstFrameNeverStart) {
    SceneObject& a = world.createObject("A");
    probe(a, "a");
    SceneObject& b = world.createObject("B");
    probe(b, "b");
    SceneObject& c = world.createObject("C");
    Probe& cp = probe(c, "c");
    world.destroyNow(b);
    world.destroyNow(cp);
    // Made after the ends above, so it may reuse what they gave back; it starts once all the same.
    SceneObject& d = world.createObject("D");
    probe(d, "d");
    events().clear();
    world.step(0.01);
    world.step(0.01);
    Events starts;
    for (const std::string& e : events())
        if (e.ends_with(".start")) starts.push_back(e);
    EXPECT_EQ(starts, (Events{"a.start", "d.start"}));
}

}  // namespace
}  // namespace shadeon::test
