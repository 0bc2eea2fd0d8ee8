/*
 * Drives coroutine routines through whole world frames and checks when each step runs, what ends a
 * routine and how a failure is reported. A routine is started through a behaviour on an object,
 * runs at once up to its first wait, and is resumed by later calls to frames(). Steps leave their
 * trace in the shared events() list or through pointers to locals of the test, and that trace is
 * compared with what is expected. Waits are counted in frames of 1/60 second, so 0.5 seconds span
 * 30 of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// Sets a flag when the routine frame holding it is destroyed.
struct Sentinel {
    // Must point to a flag that outlives the routine frame, because the destructor writes through
    // it whenever that frame goes.
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

// Owner of most routines here. Its two entries per frame mark the frame and late steps, so a test
// can tell between which of them a routine was resumed.
class Runner : public Behaviour {
public:
    void onFrame() override { events().push_back("frame"); }
    void onLateFrame() override { events().push_back("late"); }
    static void describe(ClassBuilder<Runner>& c) { c.name("Runner"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The event list is shared by the tests, while the world is new for each one, so entries
        // of an earlier test have to go first.
        events().clear();
        object = &world.createObject("R");
        runner = &object->addComponent<Runner>();
    }
    World world;
    SceneObject* object = nullptr;
    Runner* runner = nullptr;
};

// Runs n + 1 steps: with n = 2 it adds "step 0" when started, "step 1" on the first resume and
// "end" on the second.
Routine frameSteps(int n) {
    for (int i = 0; i < n; ++i) {
        events().push_back("step " + std::to_string(i));
        co_await nextFrame();
    }
    events().push_back("end");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrameAfterFrameSteps) {
    runner->startRoutine(frameSteps(2));
    EXPECT_EQ(events(), (Events{"step 0"}));
    events().clear();
    frames(world, 3);
    EXPECT_EQ(events(), (Events{"frame", "step 1", "late", "frame", "end", "late", "frame", "late"}));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringFrameWaitsUntilNextFrame) {
    struct Starter : Behaviour {
        bool started = false;
        void onFrame() override {
            // Without the flag a new routine would start in every frame, and the second frame
            // would no longer show just one "end".
            if (!started) startRoutine(frameSteps(1));
            started = true;
        }
        static void describe(ClassBuilder<Starter>& c) { c.name("Starter"); }
    };
    world.createObject("S").addComponent<Starter>();
    frames(world);
    // "step 0" ran inside onFrame. An "end" already here would mean that the new routine was also
    // resumed in the frame that started it.
    EXPECT_EQ(std::count(events().begin(), events().end(), "end"), 0);
    frames(world);
    EXPECT_EQ(std::count(events().begin(), events().end(), "end"), 1);
}

Routine waitThen(double seconds, bool* done) {
    co_await waitSeconds(seconds);
    *done = true;
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtScaleZero) {
    bool done = false;
    runner->startRoutine(waitThen(0.5, &done));
    world.time().setScale(0);
    frames(world, 120);
    EXPECT_FALSE(done);
    world.time().setScale(1);
    // 29 frames are about 0.483 seconds, just short of 0.5. Two more make 31 frames, about 0.517,
    // which leaves one frame of room for rounding. The 120 frames at scale 0 must have added
    // nothing.
    frames(world, 29);
    EXPECT_FALSE(done);
    frames(world, 2);
    EXPECT_TRUE(done);
}

Routine unscaledWait(bool* done) {
    co_await waitUnscaledSeconds(0.25);
    *done = true;
}

TEST_F(RoutineTest, UnscaledWaitIgnoresTheScale) {
    bool done = false;
    world.time().setScale(0);
    runner->startRoutine(unscaledWait(&done));
    // 0.25 seconds are 15 frames, and one more allows for rounding.
    frames(world, 16);
    EXPECT_TRUE(done);
}

Routine guarded(bool* destroyed, bool* finished) {
    Sentinel s{destroyed};
    co_await waitSeconds(10);
    *finished = true;
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    bool destroyed = false, finished = false;
    runner->startRoutine(guarded(&destroyed, &finished));
    frames(world);
    object->setActive(false);
    EXPECT_TRUE(destroyed);  // the routine's locals ended with it
    object->setActive(true);
    // 700 frames are more than 11 seconds, past the 10 the routine waits for. Reactivating the
    // object must not bring the stopped routine back.
    frames(world, 700);
    EXPECT_FALSE(finished);

    destroyed = false;
    runner->startRoutine(guarded(&destroyed, &finished));
    world.destroy(*object);
    frames(world);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    bool done = false;
    runner->startRoutine(waitThen(0.1, &done));
    // Only deactivating or destroying the object stops routines. A disabled behaviour keeps them,
    // and 10 frames are enough for the 0.1 seconds, which take 6.
    runner->setEnabled(false);
    frames(world, 10);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    object->setActive(false);
    RoutineId id = runner->startRoutine(frameSteps(3));
    EXPECT_FALSE(id.valid());
    EXPECT_TRUE(world.log().contains("inactive object 'R'", LogLevel::Error));
}

// A coroutine can only be suspended at a co_await, so the statement after setActive still runs and
// sets after to true. The frame is destroyed at the second wait. Were it resumed from there, after
// would turn false again within the three frames of the test.
Routine selfDeactivating(SceneObject* o, bool* destroyed, bool* after) {
    Sentinel s{destroyed};
    co_await nextFrame();
    o->setActive(false);  // stops this very routine: it must not run on
    *after = true;
    co_await nextFrame();
    *after = false;
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectEndsAtItsNextWait) {
    bool destroyed = false, after = false;
    runner->startRoutine(selfDeactivating(object, &destroyed, &after));
    frames(world, 3);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(after);
}

Routine endOfFrameStep() {
    co_await endOfFrame();
    events().push_back("end of frame");
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateSteps) {
    frames(world);
    events().clear();
    struct Starter : Behaviour {
        void onFrame() override {
            // Starts a new routine in each frame, which is why the two frames below show "end of
            // frame" twice.
            startRoutine(endOfFrameStep());
        }
        static void describe(ClassBuilder<Starter>& c) { c.name("EofStarter"); }
    };
    SceneObject& s = world.createObject("S");
    s.addComponent<Starter>();
    frames(world, 2);
    EXPECT_EQ(events(), (Events{"frame", "late", "end of frame", "frame", "late", "end of frame"}));
}

Routine fixedCounter(int* count) {
    for (;;) {
        co_await nextFixedStep();
        ++*count;
    }
}

TEST_F(RoutineTest, FixedStepWaitsFollowFixedSteps) {
    int count = 0;
    runner->startRoutine(fixedCounter(&count));
    frames(world, 60);  // 50 fixed steps in one second at 60 fps
    EXPECT_EQ(count, 50);
}

Routine inner(int* value) {
    *value += 1;
    co_await nextFrame();
    *value += 10;
}

Routine outer(int* value) {
    // The inner routine's first part runs at once, without waiting for a frame. Starting gives 1,
    // the first frame adds 10, then 100, then 1 from the second inner call, making 112, and the
    // next frame adds the last 10.
    co_await inner(value);
    *value += 100;
    co_await inner(value);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    int value = 0;
    runner->startRoutine(outer(&value));
    EXPECT_EQ(value, 1);
    frames(world);
    EXPECT_EQ(value, 112);
    frames(world);
    EXPECT_EQ(value, 122);
}

Routine failing() {
    // The wait moves the exception out of startRoutine and into a resume during a frame, where it
    // has to be caught and logged.
    co_await nextFrame();
    throw std::runtime_error("bad step");
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
    runner->startRoutine(failing());
    frames(world, 2);
    EXPECT_TRUE(world.log().contains("Routine of Runner on 'R' failed: bad step", LogLevel::Error));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    bool a = false, b = false;
    RoutineId first = runner->startRoutine(waitThen(0.1, &a));
    runner->startRoutine(waitThen(0.1, &b));
    runner->stopRoutine(first);
    frames(world, 10);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

Routine hideThenTick(SceneObject* o) {
    o->setActive(false);  // in the first step, before startRoutine has returned
    for (;;) {
        co_await nextFrame();
        events().push_back("tick");
    }
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectInItsFirstStepStops) {
    runner->startRoutine(hideThenTick(object));
    // The object went inactive while startRoutine was still running the first step, so the routine
    // has to be dropped by the time that call returns.
    EXPECT_EQ(world.routines().runningCount(), 0u);
    frames(world, 2);
    object->setActive(true);
    frames(world, 2);
    EXPECT_EQ(std::count(events().begin(), events().end(), "tick"), 0);
}

// A routine started from the disable step of a behaviour that is being destroyed (its object is
// still active then) ends with the behaviour instead of running on without it.
TEST_F(RoutineTest, RoutineStartedWhileItsBehaviourEndsNeverRuns) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "behaviour destroyed");
        events().clear();
        SceneObject& o = world.createObject("H");
        Hazard& h = hazard(o, "h");
        h.armedAt = "disable";
        h.mischief = Mischief::StartRoutine;
        frames(world);
        if (wholeObject) world.destroy(o);
        else world.destroy(h);
        frames(world, 3);
        EXPECT_EQ(std::count(events().begin(), events().end(), "h.tick"), 0);
        EXPECT_EQ(world.routines().runningCount(), 0u);
        // In this case only the behaviour was destroyed, so its object is still in the world and
        // is removed here.
        if (!wholeObject) world.destroyNow(o);
    }
}

Routine destroyOwnerThenFail(SceneObject* o) {
    co_await nextFrame();
    // The routine destroys its own owner while it is being resumed, so its frame must last until
    // this step ends. The pointer o is not used afterwards.
    o->world().destroyNow(*o);
    throw std::runtime_error("after the end");
}

TEST_F(RoutineTest, FailureOfARoutineWhoseOwnerIsGoneIsStillLogged) {
    runner->startRoutine(destroyOwnerThenFail(object));
    frames(world, 2);
    EXPECT_TRUE(world.log().contains("failed: after the end", LogLevel::Error));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

Routine waitOnBrokenCondition(bool* after) {
    Ref<SceneObject> gone;
    // The empty reference throws when it is followed, so the failure comes from the condition and
    // not from the routine's body. Capturing gone by reference works because it lives in the
    // routine's frame as long as the wait does.
    co_await waitUntil([&] { return gone->activeSelf(); });
    *after = true;
}

TEST_F(RoutineTest, FailingWaitConditionIsLoggedAndEndsTheRoutine) {
    bool after = false;
    runner->startRoutine(waitOnBrokenCondition(&after));
    frames(world, 2);
    EXPECT_TRUE(world.log().contains(
        "Routine of Runner on 'R' failed in its wait condition: reference to a SceneObject", LogLevel::Error));
    EXPECT_FALSE(after);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

// Both parameters are taken by value so that they are kept in the routine's frame. References to
// the caller's temporaries would dangle after the first wait.
Routine waitFor(std::function<bool()> condition, std::string name) {
    co_await waitUntil(std::move(condition));
    events().push_back(name + " resumed");
}

TEST_F(RoutineTest, WaitConditionIsCheckedOncePerFrameUntilItHolds) {
    int checks = 0;
    bool open = false;
    runner->startRoutine(waitFor([&] { return ++checks, open; }, "door"));
    frames(world, 3);
    // Exactly one check per frame also shows that starting the routine does not evaluate the
    // condition. The fourth check succeeds and resumes the routine in that same frame, and no
    // fifth one follows.
    EXPECT_EQ(checks, 3);
    open = true;
    events().clear();
    frames(world, 2);
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(events(), (Events{"frame", "door resumed", "late", "frame", "late"}));
}

// A condition may stop its own routine and start others that wait on conditions of their own.
TEST_F(RoutineTest, WaitConditionMayStopItsRoutineAndStartOthers) {
    // Declared ahead of the call because the condition captures it by reference and reads it
    // during a later frame, once the id has been assigned.
    RoutineId first;
    int secondChecks = 0;
    first = runner->startRoutine(waitFor(
        [&] {
            runner->stopRoutine(first);
            // The counter i is captured by value, since it is gone when the conditions run. Only
            // the routine with i == 0 ever resumes, at its second check.
            for (int i = 0; i < 40; ++i)  // enough to move the stored conditions
                runner->startRoutine(waitFor([&, i] { return i == 0 ? ++secondChecks >= 2 : false; }, "next"));
            return true;
        },
        "first"));
    frames(world, 4);
    EXPECT_EQ(std::count(events().begin(), events().end(), "first resumed"), 0);
    EXPECT_EQ(std::count(events().begin(), events().end(), "next resumed"), 1);
    EXPECT_EQ(secondChecks, 2);
    // 40 routines were started and one has finished. Had the first condition been run again,
    // another 40 would have been added.
    EXPECT_EQ(world.routines().runningCount(), 39u);
}

}  // namespace
}  // namespace shadeon::test
