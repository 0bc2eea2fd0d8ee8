/*
 * Drives the options panel script through scene loads, simulated frames and clicks, then reads the
 * outcome back from the device settings, the audio system, the log and the UI objects. Small JSON
 * scenes cover the resolution buttons, the frame-rate read-out and the handlers; the last test
 * works the controls inside two chapters' pause panels. The settings belong to the fixture rather
 * than to a scene, so values a panel needs while loading are set before it is loaded.
 */
#include "FlowFixture.h"
#include "SceneText.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "flow/bl_PauseOptions.h"
#include "ui/UiActions.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;
using test::componentAt;

// The fields name objects of the same scene, while the prefab: form supplies the button template.
// UpdateInterval is not given, so the script's default applies.
const char* kPanel = R"({"objects": [
  {"name": "Options", "components": [{"type": "bl_PauseOptions", "fields": {
      "ResolutionPanel": "List", "ResolutionButtons": "prefab:ResolutionButton", "FPSFrames": "Fps"}}]},
  {"name": "List"},
  {"name": "Fps", "components": [{"type": "UiText"}]}]})";

class PauseOptionsTest : public FlowTest {
protected:
    DeviceSettings& settings = standard.settings();
    // Loads a scene and returns its panel script; an empty refusal text means the scene was
    // accepted. Each call loads another scene, so fetch references again after it.
    bl_PauseOptions& panel(const char* text = kPanel) {
        EXPECT_EQ(test::sceneRefusal(world, text), "");
        return componentAt<bl_PauseOptions>(world, "Options");
    }
};

TEST_F(PauseOptionsTest, OneButtonPerResolutionInListOrder) {
    // The list has to be in place before the load, because the buttons are built from it then: no
    // frame is run before they are counted.
    settings.setSupportedResolutions({{800, 600}, {1280, 720}, {1920, 1080}});
    panel();
    std::vector<Transform*> buttons = world.find("List")->transform().children();
    ASSERT_EQ(buttons.size(), 3u);
    const char* labels[] = {"800 x 600", "1280 x 720", "1920 x 1080"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->object().getComponentInChildren<UiText>()->text(), labels[i]);
        EXPECT_EQ(buttons[i]->localPosition(), Vec3{});  // the container's layout, not a world spot
    }
    // A windowed size that is not in the list, so the click on button 1 has to change both the
    // size and the full-screen flag.
    settings.setResolution(640, 480, false);
    EXPECT_TRUE(clickObject(buttons[1]->object()));
    EXPECT_EQ(settings.resolution(), (Resolution{1280, 720}));
    EXPECT_TRUE(settings.fullScreen());
}

TEST_F(PauseOptionsTest, WithoutATemplateNoButtonsAndTheReadOutStillWorks) {
    panel(R"({"objects": [
      {"name": "Options", "components": [{"type": "bl_PauseOptions", "fields": {"ResolutionPanel": "List", "FPSFrames": "Fps"}}]},
      {"name": "List"}, {"name": "Fps", "components": [{"type": "UiText"}]}]})");
    EXPECT_TRUE(world.find("List")->transform().children().empty());
    // At 1/60 s per frame, 31 frames last about 0.517 s, enough for one full default interval.
    frames(31);
    EXPECT_EQ(componentAt<UiText>(world, "Fps").text(), "60.00 FPS");
}

// The read-out is the mean of the per-frame rates over one interval. Frame times that are
// powers of two give exact rates, so a mean of exactly 30 (or 10) is reached without rounding.
TEST_F(PauseOptionsTest, ReadOutColourThresholds) {
    struct Case {
        const char* interval;
        std::vector<double> frameTimes;
        const char* text;
        Color color;
    };
    // The two exact rows also tell a mean of rates from frames divided by time: 4 / 0.234375 s
    // would give 17.07 instead of 30, and 4 / 0.4375 s would give 9.14 instead of 10. Their
    // intervals equal the sum of their frame times. Each bound belongs to the better colour: 30 is
    // still green and 10 still yellow.
    const Case table[] = {
        {"0.234375", {1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8}, "30.00 FPS", Color::green()},  // (64+32+16+8)/4
        {"0.5", std::vector<double>(16, 1.0 / 29.99), "29.99 FPS", Color::yellow()},
        {"0.4375", {1.0 / 8, 1.0 / 8, 1.0 / 16, 1.0 / 8}, "10.00 FPS", Color::yellow()},  // (8+8+16+8)/4
        {"0.5", std::vector<double>(6, 1.0 / 9.5), "9.50 FPS", Color::red()},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        panel((R"({"objects": [{"name": "Options", "components": [{"type": "bl_PauseOptions", "fields": {
                  "FPSFrames": "Fps", "UpdateInterval": )" + std::string(c.interval) + R"(}}]},
               {"name": "Fps", "components": [{"type": "UiText"}]}]})").c_str());
        for (double dt : c.frameTimes) frames(1, dt);
        const UiText& fps = componentAt<UiText>(world, "Fps");
        EXPECT_EQ(fps.text(), c.text);
        EXPECT_EQ(fps.color(), c.color);
    }
}

TEST_F(PauseOptionsTest, AStoppedClockHoldsTheReadOut) {
    panel();
    frames(40);
    const UiText& fps = componentAt<UiText>(world, "Fps");
    ASSERT_EQ(fps.text(), "60.00 FPS");
    // On a running clock 120 frames would fill several intervals; at scale 0 the text must stay as
    // it was.
    world.time().setScale(0);
    frames(120);
    EXPECT_EQ(fps.text(), "60.00 FPS");
    // The paused frames leave no trace in the interval's mean: 10 frames at 60 before the pause,
    // 11 at 32 after it.
    world.time().setScale(1);
    // 10/60 s plus 11/32 s is about 0.51 s, so the eleventh frame completes the interval: (10 * 60
    // + 11 * 32) / 21 = 45.33.
    frames(11, 1.0 / 32);
    EXPECT_EQ(fps.text(), "45.33 FPS");
    ASSERT_TRUE(fps.object().activeSelf());
    componentAt<bl_PauseOptions>(world, "Options").ChangeFPSFrames(false);
    EXPECT_FALSE(fps.object().activeSelf());
}

TEST_F(PauseOptionsTest, HandlersChangeTheSettingsAndOutOfRangeValuesChangeNothing) {
    bl_PauseOptions& p = panel();
    settings.setAnisotropic(AnisotropicMode::PerTexture);
    settings.setBoneWeights(BoneWeights::Two);
    const unsigned before = settings.epoch();
    p.UpdateAnisotropic(3);
    p.UpdateAnisotropic(-1);
    p.BlendWight(5);
    p.BlendWight(-1);
    EXPECT_EQ(settings.epoch(), before);
    EXPECT_EQ(settings.anisotropic(), AnisotropicMode::PerTexture);
    EXPECT_EQ(settings.boneWeights(), BoneWeights::Two);

    p.UpdateAnisotropic(2);
    EXPECT_EQ(settings.anisotropic(), AnisotropicMode::ForcedOn);
    // The argument is a position among the choices, not a bone count: 2 selects four weights.
    // AntiAliasing below passes its number straight through.
    p.BlendWight(2);
    EXPECT_EQ(settings.boneWeights(), BoneWeights::Four);
    p.AntiAliasing(4);
    EXPECT_EQ(settings.antiAliasing(), 4);
    p.TextureQuality(1);
    EXPECT_EQ(settings.textureMipLimit(), 1);
    p.VSync(0);
    EXPECT_EQ(settings.vSyncCount(), 0);
    p.ShadowsCascades(2);
    EXPECT_EQ(settings.shadowCascades(), 2);
    p.SoftVegetation(true);
    EXPECT_TRUE(settings.softVegetation());
    p.UpdateSensitivity(7.5f);
    // Sensitivity is static, so its value is shared by all panels and outlasts a scene load.
    EXPECT_FLOAT_EQ(bl_PauseOptions::Sensitivity, 7.5f);
    // The master volume reaches the audio system.
    p.UpdateVolumen(0.25f);
    EXPECT_FLOAT_EQ(standard.audio().masterVolume(), 0.25f);
    // A quality level applies its values; one outside the list is refused.
    p.ChangeQuality(0);
    EXPECT_EQ(settings.qualityLevel(), 0);
    EXPECT_EQ(settings.shadowCascades(), settings.qualityLevels()[0].shadowCascades);
    EXPECT_EQ(settings.antiAliasing(), settings.qualityLevels()[0].antiAliasing);
    world.log().clear();
    p.ChangeQuality(99);
    EXPECT_EQ(settings.qualityLevel(), 0);
    EXPECT_TRUE(world.log().contains("no quality level 99", LogLevel::Error));
    p.ChangeResolution(99);
    EXPECT_TRUE(world.log().contains("no resolution 99", LogLevel::Error));
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// The chapters' pause panels carry the options, their controls bound to the handlers.
TEST_F(PauseOptionsTest, TheChaptersPausePanelsCarryTheOptions) {
    for (const char* chapter : {"LowGame_0", "DLC001"}) {
        SCOPED_TRACE(chapter);
        ASSERT_TRUE(world.scenes().loadSceneNow(chapter));
        frames(1);
        // Errors are counted from here on: what the chapter logs while loading is left out, what
        // opening the panel logs is included.
        world.log().clear();
        clickObject(*world.find("Canvas/HUD/PAUSE"));
        frames(1);
        // The clock stays stopped for the rest of the pass, so the controls below have to work at
        // time scale 0.
        ASSERT_FLOAT_EQ(world.time().scale(), 0.0f);
        SceneObject* list = world.find("PausePanel/Options/Resolutions");
        ASSERT_NE(list, nullptr);
        const auto buttons = list->transform().children();
        ASSERT_EQ(buttons.size(), settings.supportedResolutions().size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {  // side by side, in list order
            const UiRect* r = buttons[i]->object().getComponent<UiRect>();
            ASSERT_NE(r, nullptr);
            // Each button takes an equal share of the width: with three resolutions, button 1
            // spans 1/3 to 2/3.
            EXPECT_FLOAT_EQ(r->anchorMin.x, static_cast<float>(i) / static_cast<float>(buttons.size()));
            EXPECT_FLOAT_EQ(r->anchorMax.x, static_cast<float>(i + 1) / static_cast<float>(buttons.size()));
        }
        EXPECT_TRUE(clickObject(list->transform().children()[0]->object()));
        EXPECT_EQ(settings.resolution(), settings.supportedResolutions()[0]);
        EXPECT_TRUE(clickObject(*world.find("PausePanel/Options/Ultra")));
        EXPECT_EQ(settings.qualityLevel(), 3);
        EXPECT_TRUE(slideObject(*world.find("PausePanel/Options/Volume"), 0.3f));
        EXPECT_FLOAT_EQ(standard.audio().masterVolume(), 0.3f);
        EXPECT_TRUE(slideObject(*world.find("PausePanel/Options/Sensitivity"), 8));
        EXPECT_FLOAT_EQ(bl_PauseOptions::Sensitivity, 8.0f);
        auto& soft = test::componentAt<UiToggle>(world, "PausePanel/Options/SoftVegetation");
        soft.setIsOn(true);
        EXPECT_TRUE(settings.softVegetation());
        soft.setIsOn(false);
        EXPECT_FALSE(settings.softVegetation());
        EXPECT_TRUE(clickObject(*world.find("PausePanel/Options/VSyncOff")));
        EXPECT_EQ(settings.vSyncCount(), 0);
        // toggle() flips the current state, so the box has to start ticked for this to hide the
        // read-out.
        test::componentAt<UiToggle>(world, "PausePanel/Options/ShowFPS").toggle();
        EXPECT_EQ(world.find("PausePanel/Options/FPS"), nullptr);  // hidden
        EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
    }
}

}  // namespace
}  // namespace flowtest
