#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "FlowFixture.h"
#include "TempDir.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Subsystem.h"
#include "core/World.h"
#include "flow/LoadingScreen.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;

// Records what the loading screen shows as each frame is drawn.
struct Screen : Subsystem {
    std::vector<std::string> texts;
    std::vector<float> sliders;
    void render(World& w) override {
        SceneObject* percent = w.find("Canvas/Percent");
        SceneObject* slider = w.find("Canvas/Slider");
        if (!percent || !slider) return;
        texts.push_back(percent->getComponent<UiText>()->text());
        sliders.push_back(slider->getComponent<UiSlider>()->value());
    }
};

TEST(LoadingTargetTest, TruncatesThePercentage) {
    EXPECT_EQ(loadingTarget(0.899f), 89);
    EXPECT_EQ(loadingTarget(0.0f), 0);
    EXPECT_EQ(loadingTarget(0.5f), 50);
}

TEST_F(FlowTest, CountsOneStepPerFrameAndSwitchesAfterTheHundredth) {
    Screen screen;
    world.addSubsystem(&screen);
    ASSERT_TRUE(world.scenes().loadSceneNow("LoadingScene0"));
    int frame = 0;
    while (scene() == "LoadingScene0" && frame < 500) frames(1), ++frame;
    world.removeSubsystem(&screen);
    EXPECT_EQ(scene(), "LowGame_0");
    // The preparation is ready at the first read, so the count climbs 1..100 at one per frame
    // and the switch comes at the end of the hundredth frame.
    EXPECT_EQ(frame, 100);
    ASSERT_EQ(screen.texts.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(screen.texts[static_cast<std::size_t>(i)], std::to_string(i + 1) + "%");
    EXPECT_FLOAT_EQ(screen.sliders.back(), 1.0f);  // the frame before the switch
    EXPECT_EQ(screen.texts.back(), "100%");
}

// A target scene big enough that its background preparation is seen at several progress values.
class SlowLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetStaticState();
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::copy_file(std::string(SHADEON_SOURCE_DIR) + "/scenes/LoadingScene0.json",
                                   dir / "scenes/LoadingScene0.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream big(dir / "scenes/LowGame_0.json");
        big << "{\"objects\": [";
        for (int i = 0; i < 20000; ++i)
            big << (i ? "," : "") << "{\"name\": \"O" << i << "\", \"position\": [" << i << ", 0, 0]}";
        big << "]}";
    }
    const shadeon::test::TempDir dir{"slow-load"};
};

TEST_F(SlowLoadTest, CountNeverJumpsNorPassesTheRealProgress) {
    app::StandardWorldSettings settings;
    settings.contentDir = dir.string();
    settings.inputConfig = InputConfig{};
    settings.stepLocked = false;  // the preparation really runs beside the frames
    app::StandardWorld standard(std::move(settings));
    World& world = standard.world();
    Screen screen;
    world.addSubsystem(&screen);
    ASSERT_TRUE(world.scenes().loadSceneNow("LoadingScene0"));
    // Frames are as long as the loader makes them (it reads the progress again at once while
    // the count has caught up), so bound the wait by frames, with a short sleep per frame.
    int frame = 0;
    while (world.scenes().activeSceneName() == "LoadingScene0" && frame < 3000) {
        world.step(1.0 / 60);
        ++frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    world.removeSubsystem(&screen);
    EXPECT_EQ(world.scenes().activeSceneName(), "LowGame_0");
    EXPECT_GE(frame, 100);
    int last = 0;
    for (const std::string& t : screen.texts) {
        const int shown = t.empty() ? 0 : std::stoi(t);
        EXPECT_TRUE(shown == last || shown == last + 1) << last << " -> " << shown;
        last = shown;
    }
    EXPECT_EQ(last, 100);
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// A loading screen whose scene cannot be loaded goes back to the menu loader's scene, with the
// reason in the log: whether the load fails while it is read (below 0.9) or only when the loaded
// scene is built (after the count reached 100). The menu's own loader has nowhere to go back to:
// it stays on its screen instead of retrying for ever.
TEST(LoadingFailureTest, UnloadableTargetFallsBackToTheMenu) {
    struct Case {
        const char* what;
        const char* screen;          // the loading scene
        const char* target;          // the scene it loads
        const char* targetText;      // the target's file; null: no file
        const char* expectedScene;   // where the run ends up
        int minFrames, maxFrames;    // after how many frames
    };
    // Prepares fine (references are resolved only when the scene is built), fails to build.
    const char* failsToBuild =
        R"({"objects": [{"name": "S", "components": [{"type": "StartSwitches", "fields": {"switchOn": ["prefab:Nope"]}}]}]})";
    for (const Case& c : {
             Case{"missing file", "LoadingScene0", "LowGame_0", nullptr, "MENU", 1, 1},
             Case{"refused data", "LoadingScene0", "LowGame_0", R"({"objects": [{"name": 3}]})", "MENU", 1, 1},
             // the count reaches 100 first, then the build fails; back in the frame after
             Case{"fails when built", "LoadingScene0", "LowGame_0", failsToBuild, "MENU", 101, 101},
             Case{"the menu itself", "LoadingSceneMenu", "MENU", nullptr, "LoadingSceneMenu", 110, 110},
         }) {
        SCOPED_TRACE(c.what);
        resetStaticState();
        app::registerStandardClasses();
        const shadeon::test::TempDir dir("unloadable-target");
        std::filesystem::create_directories(dir / "scenes");
        for (const char* name : {c.screen, "MENU"}) {
            if (std::string(name) == c.target) continue;
            std::filesystem::copy_file(std::string(SHADEON_SOURCE_DIR) + "/scenes/" + name + ".json",
                                       dir / "scenes" / (std::string(name) + ".json"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        if (c.targetText) std::ofstream(dir / "scenes" / (std::string(c.target) + ".json")) << c.targetText;
        World world;
        world.scenes().setContentRoot(dir.string());
        world.scenes().setStepLocked(true);
        ASSERT_TRUE(world.scenes().loadSceneNow(c.screen));
        int frames = 0;
        while (frames < c.maxFrames && world.scenes().activeSceneName() == c.screen) world.step(1.0 / 60), ++frames;
        EXPECT_EQ(world.scenes().activeSceneName(), c.expectedScene);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_TRUE(world.log().contains(std::string("Scene '") + c.target + "' cannot be loaded", LogLevel::Error));
        // Nothing keeps waiting on the failed load.
        for (int i = 0; i < 3; ++i) world.step(1.0 / 60);
        EXPECT_EQ(world.scenes().activeSceneName(), c.expectedScene);
        if (std::string(c.expectedScene) == c.screen) {
            EXPECT_EQ(world.routines().runningCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace flowtest
