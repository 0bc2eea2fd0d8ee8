/*
 * Checks how named messages reach the handlers that components register in describe(): all
 * handling components of one object, active descendants on a broadcast, and nothing on inactive
 * objects. A handler that throws or gets an argument of the wrong type causes an error entry in
 * the world's log rather than an exception for the sender. Handlers run before the send call
 * returns, so the tests read the results directly.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

TEST(MessageTest, ReachesEveryComponentThatHandlesTheName) {
    World world;
    events().clear();
    SceneObject& o = world.createObject("M");
    Probe& a = probe(o, "a");
    Probe& b = probe(o, "b");
    // Quiet has no Add or Say handler; it is passed over without an error, just as a name that
    // nobody handles is.
    o.addComponent<Quiet>();
    o.sendMessage("Add", 3);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(b.count, 3);
    o.sendMessage("Say", std::string("hi"));
    EXPECT_EQ(std::count(events().begin(), events().end(), "a.say hi"), 1);
    o.sendMessage("NobodyHandlesThis");
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
}

TEST(MessageTest, WrongArgumentIsLoggedAndInactiveObjectsReceiveNothing) {
    World world;
    SceneObject& o = world.createObject("M");
    Probe& a = probe(o, "a");
    o.sendMessage("Add", std::string("three"));
    EXPECT_TRUE(world.log().contains("failed in Add", LogLevel::Error));
    o.setActive(false);
    o.sendMessage("Add", 5);
    // Zero covers both sends: neither the text nor the 5 sent while inactive reached the counter.
    EXPECT_EQ(a.count, 0);
}

TEST(MessageTest, BroadcastReachesActiveDescendants) {
    World world;
    SceneObject& root = world.createObject("Root");
    SceneObject& child = world.createObject("Child", &root.transform());
    SceneObject& off = world.createObject("Off", &root.transform());
    Probe& r = probe(root, "r");
    Probe& c = probe(child, "c");
    Probe& f = probe(off, "f");
    off.setActive(false);
    root.broadcastMessage("Add", 2);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(f.count, 0);
}

// Receives "Hit" and records it; the first one made can be told to disturb the delivery.
class Target : public Behaviour {
public:
    enum class Then { Nothing, Deactivate, DestroyObjectNow, ThrowOther };
    Then then = Then::Nothing;
    int hits = 0;
    void hit() {
        // Counted first, since after destroyNow this component may be gone and no member may be
        // touched.
        ++hits;
        switch (then) {
            case Then::Nothing: break;
            case Then::Deactivate: object().setActive(false); break;
            case Then::DestroyObjectNow: world().destroyNow(object()); break;
            // An int is not derived from std::exception, so the delivery needs a catch for
            // everything to get past it.
            case Then::ThrowOther: throw 7;
        }
    }
    static void describe(ClassBuilder<Target>& c) { c.name("Target").handler("Hit", &Target::hit); }
};

TEST(MessageTest, DeliveryStopsWhenTheObjectGoesInactiveAndSurvivesAnyFailure) {
    struct Case {
        Target::Then then;
        int secondHits;
    };
    for (const Case& c : {Case{Target::Then::Deactivate, 0}, Case{Target::Then::DestroyObjectNow, 0},
                          Case{Target::Then::ThrowOther, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.then));
        World world;
        SceneObject& o = world.createObject("M");
        o.addComponent<Target>().then = c.then;
        // In the DestroyObjectNow case the second target goes with its object; the Ref then reads
        // null and the hit count is skipped.
        Ref<Target> second(&o.addComponent<Target>());
        EXPECT_NO_THROW(o.sendMessage("Hit"));
        if (second) {
            EXPECT_EQ(second->hits, c.secondHits);
        }
        if (c.then == Target::Then::ThrowOther) {
            EXPECT_TRUE(world.log().contains("Target on 'M' failed in Hit", LogLevel::Error));
        }
    }
}

struct Blow {
    int amount = 0;
};
// Same layout as Blow, so only the record's type can tell the two apart.
struct Other {
    int amount = 0;
};

// Takes a record by reference and keeps a copy of it.
class Keeper : public Behaviour {
public:
    std::vector<int> kept;
    void take(const Blow& b) { kept.push_back(b.amount); }
    static void describe(ClassBuilder<Keeper>& c) { c.name("Keeper").handler("Take", &Keeper::take); }
};

TEST(MessageTest, RecordArgumentReachesHandlersOfItsOwnTypeOnly) {
    World world;
    SceneObject& o = world.createObject("M");
    Keeper& k = o.addComponent<Keeper>();
    Blow blow{7};
    o.sendMessage("Take", recordArg(blow));
    // The first delivery has already copied 7, so the change shows only in the second one.
    blow.amount = 9;
    o.sendMessage("Take", recordArg(blow));
    EXPECT_EQ(k.kept, (std::vector<int>{7, 9}));
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);

    // Another record type or a plain value is the wrong argument: logged, not delivered.
    const Other other{3};
    // Each of the three gives one error, and kept stays at its two entries.
    for (const HandlerArg& wrong : {HandlerArg(recordArg(other)), HandlerArg(3), HandlerArg()}) {
        o.sendMessage("Take", wrong);
    }
    EXPECT_EQ(k.kept.size(), 2u);
    EXPECT_EQ(world.log().count(LogLevel::Error), 3u);
    EXPECT_TRUE(world.log().contains("expected a record argument", LogLevel::Error));
}

}  // namespace
}  // namespace shadeon::test
