// Where subsystems' per-frame hook runs in the frame.
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/Subsystem.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

// Writes into the same event log as the component below, so a single list shows the order of both.
class HookRecorder final : public Subsystem {
public:
    void afterFrameStep(World&) override { events().push_back("hook"); }
};

class Caller : public Behaviour {
public:
    void onFrame() override {
        events().push_back("frame");
        // Schedules only once; otherwise each frame would add another delayed call and the
        // expected list would grow.
        if (!scheduled) {
            scheduled = true;
            // Even with no delay, the call waits for the next frame instead of running later in
            // this one.
            callLater("Late", 0);
        }
    }
    void onLateFrame() override { events().push_back("late"); }
    void called() { events().push_back("delayed call"); }
    bool scheduled = false;
    static void describe(ClassBuilder<Caller>& c) { c.name("Caller").base<Behaviour>().handler("Late", &Caller::called); }
};

TEST(FrameHookTest, AfterFrameStepRunsBetweenFrameHandlersAndDelayedCalls) {
    World world;
    HookRecorder hook;
    world.addSubsystem(&hook);
    world.createObject("A").addComponent<Caller>();
    events().clear();
    world.step(1.0 / 60);
    world.step(1.0 / 60);  // the call made in the first frame is due in the second
    EXPECT_EQ(events(), (std::vector<std::string>{"frame", "hook", "late", "frame", "hook", "delayed call", "late"}));
    // `hook` is declared after `world` and destroyed before it, so it is taken out first and the
    // world keeps no pointer to a dead object.
    world.removeSubsystem(&hook);
}

}  // namespace
}  // namespace shadeon::test
