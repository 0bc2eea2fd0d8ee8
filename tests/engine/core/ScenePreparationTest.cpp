// Modules' shares of a scene load: where each half runs, what it sees, and refusal; reading a
// description off the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/DescribedValues.h"
#include "core/Log.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/SceneManager.h"
#include "core/ScenePreparationStep.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

// Counts the Probe components of the description on the preparing thread and reports, on
// activation, the thread each half ran on.
struct StepRecord {
    // A default thread id equals no running thread's, so these say something about a load only
    // once activation has filled them in.
    std::thread::id preparedOn, activatedOn;
    // -1 tells "never activated" apart from a scene with no Probe in it.
    int probes = -1;
    std::string scene;
    // Read inside prepare, so a test sets it before it starts the load that should be refused.
    bool refuse = false;
};

// The two halves share nothing but the Work object: prepare only reads the description and the
// refuse flag, and the record is written in activate. A background load therefore leaves the
// record untouched until its activation on the main thread.
class CountingStep final : public ScenePreparationStep {
public:
    // Keeps a reference, so the record must outlive the loads that use this step, and changes a
    // test makes to it reach the step at once.
    explicit CountingStep(StepRecord& r) : record_(r) {}
    std::unique_ptr<PreparedSceneWork> prepare(const SceneDescription& d) const override {
        // Thrown before any work is made, so a refused load has nothing to activate. The file name
        // goes first in the message, and the refusal test looks for the rest of it in the world's
        // log.
        if (record_.refuse) throw SceneDataError(d.file + ": refused by the module");
        int probes = 0;
        // Adds 1 for each match. Class infos are compared by address, so only components whose
        // class is Probe itself count.
        for (const ComponentDesc& c : d.components) probes += c.cls == &classInfoOf<Probe>();
        // The thread is noted here, because by the time activate runs the preparing thread can no
        // longer be asked.
        return std::make_unique<Work>(record_, std::this_thread::get_id(), probes, d.name);
    }

private:
    // Owns copies of what prepare found, so activation needs nothing from the description.
    struct Work final : PreparedSceneWork {
        Work(StepRecord& r, std::thread::id on, int n, std::string name)
            : record(r), preparedOn(on), probes(n), scene(std::move(name)) {}
        // Runs at the switch of scenes. It hands the prepared values to the record and logs the
        // number of scene roots at that moment: "objects 0" means that the old scene's roots are
        // gone and the new ones not yet there.
        void activate(World& world) override {
            record.preparedOn = preparedOn;
            record.activatedOn = std::this_thread::get_id();
            record.probes = probes;
            record.scene = scene;
            // Before the new scene's objects are enabled, after the old one's ended.
            events().push_back("activate " + scene + " objects " + std::to_string(world.sceneRoots().size()));
        }
        StepRecord& record;
        std::thread::id preparedOn;
        int probes;
        std::string scene;
    };
    StepRecord& record_;
};

// Gives each test a world with the test classes, the content root and one counting step in place.
// The order in SetUp matters only in that all of it comes before the first load.
class ScenePreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestClasses();
        // The event list is shared by all tests of the program, so entries of an earlier test have
        // to go.
        events().clear();
        world.scenes().setContentRoot(testContentRoot());
        // The test keeps its own pointer as well, since removal names the step by address.
        step = std::make_shared<CountingStep>(record);
        world.scenes().addPreparationStep(step);
    }
    World world;
    StepRecord record;
    std::shared_ptr<CountingStep> step;
};

TEST_F(ScenePreparationTest, ImmediateLoadRunsBothHalvesOnTheMainThreadBeforeObjectsStart) {
    ASSERT_TRUE(world.scenes().loadSceneNow("Beta"));
    EXPECT_EQ(record.preparedOn, std::this_thread::get_id());
    EXPECT_EQ(record.activatedOn, std::this_thread::get_id());
    EXPECT_EQ(record.probes, 1);
    const auto e = lifecycleEvents();
    // Stops here on an empty list, on which front() would be undefined.
    ASSERT_FALSE(e.empty());
    // Being the very first event, activation came before anything of Beta's objects; the next
    // check makes sure that they did start.
    EXPECT_EQ(e.front(), "activate Beta objects 0");
    EXPECT_NE(std::find(e.begin(), e.end(), "beta.enable"), e.end());
}

TEST_F(ScenePreparationTest, BackgroundLoadPreparesOnTheLoadingThreadAndActivatesOnTheMainThread) {
    world.scenes().setStepLocked(true);
    // Alpha has to be running first, so that the later "objects 0" proves its roots were gone when
    // Beta's work was activated.
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha"));
    // Loading Alpha ran the step too. Without this reset the record would still say "Alpha" and
    // hold this thread's id.
    record = {};
    events().clear();
    auto load = world.scenes().loadSceneInBackground("Beta");
    EXPECT_EQ(record.scene, "");  // nothing reaches the main thread before activation
    frames(world);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(record.scene, "Beta");
    // An untouched record would pass this as well; the scene name checked just above shows that
    // activation did fill it in.
    EXPECT_NE(record.preparedOn, std::this_thread::get_id());
    EXPECT_EQ(record.activatedOn, std::this_thread::get_id());
    const auto e = lifecycleEvents();
    auto activated = std::find(e.begin(), e.end(), "activate Beta objects 0");
    ASSERT_NE(activated, e.end());
    // Compares positions in the list, so a failure prints the two numbers.
    EXPECT_LT(activated - e.begin(), std::find(e.begin(), e.end(), "beta.enable") - e.begin());
}

// Tries both ways of loading with a refusing step: the immediate one returns false, the background
// one reports failed() once frames have run. Neither may disturb Alpha.
TEST_F(ScenePreparationTest, ARefusingStepRefusesTheLoadAndTheCurrentSceneKeepsRunning) {
    world.scenes().setStepLocked(true);
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha"));
    record.refuse = true;
    EXPECT_FALSE(world.scenes().loadSceneNow("Beta"));
    auto load = world.scenes().loadSceneInBackground("Beta");
    frames(world);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(world.scenes().activeSceneName(), "Alpha");
    EXPECT_TRUE(world.log().contains("refused by the module", LogLevel::Error));

    // A removed step no longer takes part.
    world.scenes().removePreparationStep(step.get());
    // The refuse flag is still set, so this load can succeed only if prepare is no longer called.
    EXPECT_TRUE(world.scenes().loadSceneNow("Beta"));
}

// Reads poses, activity and field values straight from a prepared description, with no scene
// loaded. The world is here only for its layers.
TEST(DescribedValuesTest, WorldPosesActivityAndLayeredFieldValues) {
    registerTestClasses();
    World world;
    PrefabFiles prefabs;
    const std::string text = R"({"objects": [
        {"name": "Root", "position": [10, 0, 0], "euler": [0, 90, 0], "scale": [2, 2, 2], "active": false,
         "children": [{"name": "Child", "position": [0, 0, 1],
                       "components": [{"type": "Probe", "fields": {"speed": 4, "numbers": [1, 2]}}]}]},
        {"prefab": "Crate", "position": [0, 5, 0],
         "overrides": [{"object": "Lid", "components": [{"type": "Probe", "fields": {"speed": 7}}]}]}]})";
    auto d = prepareSceneText(text, "scenes/T.json", testContentRoot(), ClassRegistry::global(), world.layers(), prefabs);
    // The results are parallel to d->objects: one index serves the object, its pose and its
    // activity.
    const DescribedPoses poses = describedPoses(*d);

    // Gives the index of the first object with that name, or kNoDesc, which must not be used as an
    // index; hence the two ASSERTs below.
    auto find = [&](std::string_view name) {
        for (uint32_t i = 0; i < d->objects.size(); ++i)
            if (d->objects[i].name == name) return i;
        return kNoDesc;
    };
    const uint32_t child = find("Child"), lid = find("Lid");
    ASSERT_NE(child, kNoDesc);
    ASSERT_NE(lid, kNoDesc);
    // yaw 90 turns +z into +x; the parent's scale doubles the offset.
    const Vec3 at = poses.world[child].getPosition();
    // 10 from Root plus 1 * 2 from the scaled offset gives 12; nothing is left on z because the
    // offset has turned fully into x.
    EXPECT_NEAR(at.x, 12, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4);
    // Child says nothing about being active itself; it is off because Root is. Lid belongs to the
    // other tree and stays on.
    EXPECT_FALSE(poses.activeInHierarchy[child]);
    EXPECT_TRUE(poses.activeInHierarchy[lid]);
    EXPECT_NEAR(poses.world[lid].getPosition().y, 6, 1e-4);

    const ObjectDesc& c = d->objects[child];
    // Components lie in one list for the whole description, and an object holds the index of its
    // first. Child has just one, the Probe.
    const ComponentDesc& probe = d->components[c.firstComponent];
    float speed = 0;
    std::vector<int> numbers;
    EXPECT_TRUE(readDescribedField(*d, c, probe, "speed", speed));
    EXPECT_FLOAT_EQ(speed, 4);
    EXPECT_TRUE(readDescribedField(*d, c, probe, "numbers", numbers));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    int wrongType = 0;
    // The type asked for must be the declared one: the value 4 would fit an int, yet the read is
    // refused.
    EXPECT_FALSE(readDescribedField(*d, c, probe, "speed", wrongType));  // declared as a float
    // An arbitrary start value, to show that a failed read does not write to its output.
    int count = 9;
    EXPECT_FALSE(readDescribedField(*d, c, probe, "count", count));  // not set: left alone
    EXPECT_EQ(count, 9);

    const ObjectDesc& l = d->objects[lid];
    EXPECT_TRUE(readDescribedField(*d, l, d->components[l.firstComponent], "speed", speed));
    EXPECT_FLOAT_EQ(speed, 7);  // the placement's override wins over the prefab's value
    // Unlike the address comparison in CountingStep, this accepts a base class: the component is a
    // Probe and is asked for as a Behaviour.
    EXPECT_TRUE(describedClassIs(d->components[l.firstComponent].cls, classInfoOf<Behaviour>()));
}

}  // namespace
}  // namespace shadeon::test
