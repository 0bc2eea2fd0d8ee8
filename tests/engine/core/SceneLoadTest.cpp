/*
 * Loads scenes and prefabs through the scene manager, at once, at the end of a frame or in the
 * background, and checks the order in which the old scene ends and the new one begins. Scene files
 * come from the test content folder, while a few tests prepare text directly to control every
 * value. Small behaviours defined next to their tests record what they see inside a lifecycle
 * step, since that moment cannot be observed from outside. Failed loads are expected in the
 * world's log, with the running scene left as it was.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Probe.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

using Events = std::vector<std::string>;

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestClasses();
        events().clear();
        world.scenes().setContentRoot(testContentRoot());
    }
    // Gives null when no object is found at the path, and inactive objects are not found. Tests
    // assert the result before using it where a missing object would crash them.
    Probe* probeOn(const std::string& path) {
        SceneObject* o = world.find(path);
        return o ? o->getComponent<Probe>() : nullptr;
    }
    World world;
};

TEST_F(SceneLoadTest, BuildsObjectsFieldsAndReferences) {
    // On failure the newest log entry is printed, as the call itself only returns false.
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha")) << world.log().entries().back().text;
    EXPECT_EQ(world.scenes().activeSceneName(), "Alpha");
    Probe* title = probeOn("Canvas/Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->target.get(), world.find("Canvas"));
    EXPECT_EQ(title->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(world.find("Canvas")->layer(), 5);
    EXPECT_NEAR(title->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(title->transform().forward().x, 1.0f, 1e-5f);

    // The placed prefab: renamed, moved, its own references resolved inside the instance,
    // the override applied on top of the prefab's values.
    SceneObject* box = world.find("Box1");
    ASSERT_TRUE(box);
    Probe* crate = box->getComponent<Probe>();
    SceneObject* lid = world.find("Box1/Lid");
    ASSERT_TRUE(crate && lid);
    EXPECT_EQ(crate->label, "crate");
    // The crate's references lead to the lid inside this instance, and the lid's lead back to the
    // box, although the placement gave the root another name than the prefab's.
    EXPECT_EQ(crate->target.get(), lid);
    EXPECT_EQ(crate->peer.get(), lid->getComponent<Probe>());
    EXPECT_EQ(lid->getComponent<Probe>()->label, "box1 lid");
    EXPECT_EQ(lid->getComponent<Probe>()->target.get(), box);
    EXPECT_NEAR(lid->transform().position().x, 10.0f, 1e-5f);
    // Objects of the scene can also refer to parts of a placed prefab, here to the lid below Box1.
    EXPECT_EQ(probeOn("Player")->target.get(), lid);
    EXPECT_EQ(probeOn("Player")->peer.get(), title);

    EXPECT_EQ(world.findByTag("Player"), world.find("Player"));
    EXPECT_EQ(world.find("Sleeper"), nullptr);  // inactive
}

TEST_F(SceneLoadTest, LoadEndsTheOldSceneAndStartsTheNewOneNextFrame) {
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha"));
    SceneObject* keeper = world.find("Player");
    world.keepAcrossLoads(*keeper);
    frames(world);
    std::vector<std::string> loaded;
    world.scenes().addLoadedListener([&](const std::string& name) { loaded.push_back(name); });
    events().clear();

    // Only asks for the switch. Nothing changes until the frame below has run its steps.
    world.scenes().loadScene("Beta");
    frames(world);  // the switch happens at the end of this frame
    EXPECT_EQ(world.scenes().activeSceneName(), "Beta");
    EXPECT_EQ(loaded, (Events{"Beta"}));
    EXPECT_NE(std::find(events().begin(), events().end(), "title.destroy"), events().end());
    EXPECT_EQ(std::find(events().begin(), events().end(), "player.destroy"), events().end());
    // The new objects are already created and enabled in the frame of the switch, after the old
    // ones were destroyed. Their start step waits for the next frame.
    EXPECT_EQ(events().back(), "beta.enable");
    EXPECT_EQ(world.find("Player"), keeper);  // kept across the load
    EXPECT_EQ(world.find("Canvas"), nullptr);
    events().clear();
    frames(world);
    // Gives the position of an event, or the size of the list when it is missing.
    auto at = [&](const char* e) { return std::find(events().begin(), events().end(), e) - events().begin(); };
    EXPECT_LT(at("beta.start"), at("beta.frame"));
    // Without this check a missing "beta.frame" would count as coming last and let the comparison
    // above pass.
    EXPECT_LT(at("beta.frame"), static_cast<long>(events().size()));
}

TEST_F(SceneLoadTest, MissingOrBadSceneIsLoggedAndTheCurrentSceneKeepsRunning) {
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha"));
    world.scenes().loadScene("Nowhere");
    frames(world);
    EXPECT_TRUE(world.log().contains("Scene 'Nowhere' cannot be loaded: scenes/Nowhere.json: no such scene",
                                     LogLevel::Error));
    world.scenes().loadScene("Broken");
    frames(world);
    EXPECT_TRUE(world.log().contains(
        "scenes/Broken.json: object \"Hall/Lamp\": component Probe: field \"speed\": expected a number, got \"fast\"",
        LogLevel::Error));
    // A name that leads out of the scene folder is refused as a name, not reported as a missing
    // file.
    world.scenes().loadScene("../Alpha");
    frames(world);
    EXPECT_TRUE(world.log().contains("bad scene name", LogLevel::Error));
    EXPECT_EQ(world.scenes().activeSceneName(), "Alpha");
    EXPECT_NE(world.find("Canvas/Title"), nullptr);
    EXPECT_EQ(world.find("Lamp"), nullptr);  // nothing of the refused scene was kept
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha"));
    auto load = world.scenes().loadSceneInBackground("Beta");
    load->setAllowActivation(false);
    EXPECT_GE(load->progress(), 0.0f);
    // The preparation runs beside the frames, so the test gives it real time: up to 2000 rounds of
    // at least a millisecond each. Progress stops at 0.9 while activation is held back.
    for (int i = 0; i < 2000 && load->progress() < 0.9f; ++i) {
        frames(world);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    // Further frames must not switch scenes. Once activation is allowed, a single frame is enough.
    frames(world, 5);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Alpha");
    load->setAllowActivation(true);
    frames(world);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.scenes().activeSceneName(), "Beta");
}

TEST_F(SceneLoadTest, StepLockedLoadIsReadyWhenFirstReadAndFailuresAreReported) {
    world.scenes().setStepLocked(true);
    auto load = world.scenes().loadSceneInBackground("Beta");
    load->setAllowActivation(false);
    // No frame has run and nothing has slept since the load was started, so in step-locked mode
    // the first read has to find the preparation finished.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    auto bad = world.scenes().loadSceneInBackground("Nowhere");
    // The failure is reported within one frame, even though the load before it is still held back.
    frames(world);
    EXPECT_TRUE(bad->failed());
    EXPECT_TRUE(world.log().contains("Scene 'Nowhere' cannot be loaded", LogLevel::Error));
    load->setAllowActivation(true);
    frames(world);
    EXPECT_TRUE(load->isDone());
}

TEST_F(SceneLoadTest, PrefabTemplatesAreInactiveAndCopyable) {
    SceneObject* t = world.scenes().prefabTemplate("Crate");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(world.find("Crate"), nullptr);
    EXPECT_TRUE(lifecycleEvents().empty());  // a template runs no lifecycle step
    SceneObject& copy = world.instantiate(*t);
    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy's reference must lead to its own Lid and not to the template's.
    EXPECT_EQ(copy.getComponent<Probe>()->target.get(), copy.transform().find("Lid") ? &copy.transform().find("Lid")->object() : nullptr);
    // Asking again gives the same object, so callers share one template per prefab and have to
    // copy it instead of changing it.
    EXPECT_EQ(world.scenes().prefabTemplate("Crate"), t);  // loaded once
    // A missing prefab gives null and a log entry, not an exception.
    EXPECT_EQ(world.scenes().prefabTemplate("Missing"), nullptr);
    EXPECT_TRUE(world.log().contains("Prefab 'Missing' cannot be loaded: scenes/prefabs/Missing.json: no such prefab",
                                     LogLevel::Error));
}

// Editor reset runs when the loader adds the component, before the scene's values.
class ResetProbe : public Behaviour {
public:
    int size = 0;
    // Not described as a field, so scene data cannot set it and a true value can only come from
    // the hook.
    bool sawQuiet = false;
    void onEditorReset() override {
        size = 1;
        // Records whether the object already has its Quiet component when the hook runs.
        sawQuiet = object().getComponent<Quiet>() != nullptr;
    }
    static void describe(ClassBuilder<ResetProbe>& c) { c.name("ResetProbe").field("size", &ResetProbe::size); }
};

TEST_F(SceneLoadTest, EditorResetRunsBeforeSceneValues) {
    registerClass<ResetProbe>();
    ASSERT_TRUE(world.scenes().loadSceneNow("EditorReset"));
    ResetProbe* r = world.find("Pad")->getComponent<ResetProbe>();
    // The hook sets 1 and the scene gives 5, so a hook that ran after the scene's values would
    // leave 1. That the hook ran at all is shown by sawQuiet.
    EXPECT_EQ(r->size, 5);
    EXPECT_TRUE(r->sawQuiet);
}

// Looks an object up from its creation step.
class Seeker : public Behaviour {
public:
    std::string look;
    bool found = false;
    // Looks only once, during creation, so an object that is added later cannot turn the result to
    // true.
    void onCreate() override { found = world().find(look) != nullptr; }
    static void describe(ClassBuilder<Seeker>& c) { c.name("Seeker").field("look", &Seeker::look); }
};

TEST_F(SceneLoadTest, CreationStepsOfANewSceneSeeAllOfIt) {
    registerClass<Seeker>();
    PrefabFiles prefabs;
    // First stands before Second in the text, so its creation step finds "Second/Inner" only if
    // the whole tree is built before any such step runs. Preparing only yields a description, and
    // the objects appear with activate.
    auto d = prepareSceneText(R"({"objects": [
        {"name": "First", "components": [{"type": "Seeker", "fields": {"look": "Second/Inner"}}]},
        {"name": "Second", "children": [{"name": "Inner"}]}]})",
                              "scenes/T.json", testContentRoot(), ClassRegistry::global(), world.layers(), prefabs);
    world.scenes().activate(*d);
    EXPECT_TRUE(world.find("First")->getComponent<Seeker>()->found);
}

// A list of references and a list of numbers read after it.
class Lister : public Behaviour {
public:
    std::vector<Ref<SceneObject>> targets;
    std::vector<int64_t> after;
    static void describe(ClassBuilder<Lister>& c) {
        c.name("Lister").field("targets", &Lister::targets).field("after", &Lister::after);
    }
};

// A placement that replaces a prefab's list of references: the prefab's references must not be
// written into the list they were read into, which the placement's list has freed (the numbers
// read next are the likeliest to reuse its memory).
TEST_F(SceneLoadTest, APlacementReplacingAListOfReferencesLeavesTheFieldsReadAfterItAlone) {
    registerClass<Lister>();
    PrefabFiles prefabs;
    auto d = prepareSceneText(R"({"objects": [
        {"prefab": "Lister", "components": [{"type": "Lister", "fields": {"targets": ["C", "D"], "after": [7, 9]}}]},
        {"name": "C"}, {"name": "D"}]})",
                              "scenes/T.json", testContentRoot(), ClassRegistry::global(), world.layers(), prefabs);
    world.scenes().activate(*d);
    Lister* l = world.find("Lister")->getComponent<Lister>();
    // Checked before indexing: the placement's two entries must replace the prefab's list, not be
    // appended to it.
    ASSERT_EQ(l->targets.size(), 2u);
    EXPECT_EQ(l->targets[0].get(), world.find("C"));
    EXPECT_EQ(l->targets[1].get(), world.find("D"));
    EXPECT_EQ(l->after, (std::vector<int64_t>{7, 9}));
}

// Leaves an object behind from its destroy step.
class Litterer : public Behaviour {
public:
    // Adds an object to the world at a moment when the old scene is already being taken down.
    void onDestroy() override { world().createObject("Debris"); }
    static void describe(ClassBuilder<Litterer>& c) { c.name("Litterer"); }
};

TEST_F(SceneLoadTest, ObjectsMadeWhileASceneEndsEndWithIt) {
    ASSERT_TRUE(world.scenes().loadSceneNow("Alpha"));
    // Canvas belongs to Alpha, so its destroy step runs while Beta is being loaded.
    world.find("Canvas")->addComponent<Litterer>();
    ASSERT_TRUE(world.scenes().loadSceneNow("Beta"));
    EXPECT_EQ(world.find("Debris"), nullptr);
    // find() does not see inactive objects, so the list of roots is checked too: Beta must be the
    // only one.
    ASSERT_EQ(world.sceneRoots().size(), 1u);
    EXPECT_EQ(world.sceneRoots().front()->name(), "Beta");
}

TEST_F(SceneLoadTest, BackgroundLoadUsesTheSettingsItWasStartedWith) {
    auto load = world.scenes().loadSceneInBackground("Beta");
    // The load must keep the content root it was started with. If it read the setting later it
    // would look in a folder without Beta and fail.
    world.scenes().setContentRoot("/nowhere");  // while the preparation may still be reading
    // Stops early on success or failure, so a failed load does not use up all 2000 rounds.
    // Activation was not held back, so the load can finish on its own.
    for (int i = 0; i < 2000 && !load->isDone() && !load->failed(); ++i) {
        frames(world);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Beta");
}

}  // namespace
}  // namespace shadeon::test
