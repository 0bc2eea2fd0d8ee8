/*
 * Schedules handlers by name on a component, steps the world in fixed frames and counts the events
 * the handlers leave in a shared log. The fixture supplies a fresh world with one object and a
 * probe that has already lived through its first frame. Refused or failing calls are checked
 * through the world's own log.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

class DelayedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        events().clear();
        object = &world.createObject("D");
        p = &probe(*object, "d");
        // Running a frame first gets the probe's start-up events over with, and the second clear
        // removes them from the log.
        frames(world);
        events().clear();
    }
    int pings() const { return static_cast<int>(std::count(events().begin(), events().end(), "d.ping")); }
    World world;
    SceneObject* object = nullptr;
    Probe* p = nullptr;
};

TEST_F(DelayedCallTest, CallsTheNamedHandlerAfterTheDelayInGameTime) {
    p->callLater("Ping", 0.5f);
    EXPECT_TRUE(p->isCallPending("Ping"));
    // At 60 frames per second 0.5 s is 30 frames, so 29 stay short of it; the two that follow
    // leave room for rounding.
    frames(world, 29);
    EXPECT_EQ(pings(), 0);
    frames(world, 2);
    EXPECT_EQ(pings(), 1);
    EXPECT_FALSE(p->isCallPending());
}

TEST_F(DelayedCallTest, RepeatingCallsAndCancel) {
    p->callRepeating("Ping", 0.1f, 0.1f);
    frames(world, 55);  // scheduled at 1/60 s, due every 0.1 s from 7/60 s: nine calls by 55/60 s
    EXPECT_EQ(pings(), 9);
    p->cancelCalls("Ping");
    frames(world, 30);
    EXPECT_EQ(pings(), 9);
}

TEST_F(DelayedCallTest, StandStillAtScaleZeroAndEndWithDeactivation) {
    p->callLater("Ping", 0.1f);
    world.time().setScale(0);
    frames(world, 60);
    EXPECT_EQ(pings(), 0);
    world.time().setScale(1);
    // The pending call is dropped on deactivation and does not come back on activation, although
    // 60 frames are ample for its 0.1 s.
    object->setActive(false);
    object->setActive(true);
    frames(world, 60);
    EXPECT_EQ(pings(), 0);
}

TEST_F(DelayedCallTest, UnknownHandlerIsAnError) {
    p->callLater("Nope", 0.1f);
    EXPECT_TRUE(world.log().contains("Delayed call 'Nope' not found on Probe of 'D'", LogLevel::Error));
    p->callLater("Add", 0.1f);  // takes an argument
    EXPECT_TRUE(world.log().contains("takes an argument", LogLevel::Error));
    EXPECT_FALSE(p->isCallPending());
}

TEST_F(DelayedCallTest, CallsOnAnInactiveObjectAreRefused) {
    object->setActive(false);
    p->callLater("Ping", 0.05f);
    EXPECT_TRUE(world.log().contains("inactive object 'D'", LogLevel::Error));
    EXPECT_FALSE(p->isCallPending());
    frames(world, 10);
    object->setActive(true);
    frames(world, 10);
    EXPECT_EQ(pings(), 0);
}

class Thrower : public Behaviour {
public:
    // An int is thrown, so a handler for std::exception alone would not catch it.
    void fail() { throw 42; }
    static void describe(ClassBuilder<Thrower>& c) { c.name("Thrower").handler("Fail", &Thrower::fail); }
};

TEST_F(DelayedCallTest, AnyFailureOfACallIsLoggedAndLaterCallsStillRun) {
    object->addComponent<Thrower>().callLater("Fail", 0);
    p->callLater("Ping", 0.05f);
    EXPECT_NO_THROW(frames(world, 10));
    EXPECT_TRUE(world.log().contains("Thrower.Fail failed", LogLevel::Error));
    EXPECT_EQ(pings(), 1);
}

}  // namespace
}  // namespace shadeon::test
