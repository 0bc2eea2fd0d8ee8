// The first chapter as shipped: the fade from black, the opening's 28 s and its typed caption,
// the weak battery light's flicker and gauge, and the lightning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StandardWorld.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "render/Light.h"
#include "ui/UiRawImage.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"

namespace horrortest {
namespace {

class ChapterFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        shadeon::app::StandardWorldSettings s;
        s.contentDir = SHADEON_SOURCE_DIR;
        standard = std::make_unique<shadeon::app::StandardWorld>(std::move(s));
        ASSERT_TRUE(world().scenes().loadSceneNow("LowGame_0"));
    }
    void TearDown() override {
        standard.reset();
        shadeon::resetStaticState();
    }
    shadeon::World& world() { return standard->world(); }
    // The object at `path`, active or not.
    shadeon::SceneObject& at(const std::string& path) {
        shadeon::SceneObject* found = nullptr;
        world().forEachObject(
            [&](shadeon::SceneObject& o) {
                if (o.path() == path) found = &o;
                return !found;  // stop at the first
            },
            true);
        if (!found) throw std::logic_error("no object " + path);
        return *found;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0 / 60);
    }
    std::unique_ptr<shadeon::app::StandardWorld> standard;
};

TEST_F(ChapterFxTest, TheOpeningFadesInTypesItsCaptionAndSwapsAt28Seconds) {
    auto& fade = *at("Canvas/Fade").getComponent<shadeon::UiRawImage>();
    auto& caption = *at("Canvas/Opening/Caption").getComponent<shadeon::UiText>();
    frames(1);
    EXPECT_TRUE(fade.enabled());
    EXPECT_GT(fade.color().a, 0.9f);
    EXPECT_TRUE(at("Canvas/Opening").activeSelf());
    EXPECT_FALSE(at("Canvas/HUD/Objective").activeSelf());
    frames(179);  // 3 s
    EXPECT_FALSE(fade.enabled());
    EXPECT_EQ(fade.color(), shadeon::Color::clear());
    EXPECT_FALSE(caption.text().empty());
    // The countdown loses a little to single-precision rounding at 60 fps: the swap comes within
    // a frame of 28 s.
    frames(1498);  // 28 s less two frames
    EXPECT_EQ(caption.text(), "Friday night. The school has been locked for hours. You woke up in the cellar with a torch "
                              "and a weak battery. Something else is awake in here.");
    EXPECT_TRUE(at("Canvas/Opening").activeSelf());
    EXPECT_TRUE(at("Canvas/OpeningTitle").activeSelf());
    frames(3);
    EXPECT_FALSE(at("Canvas/Opening").activeSelf());
    EXPECT_FALSE(at("Canvas/OpeningTitle").activeSelf());
    EXPECT_FALSE(at("OpeningGlow").activeSelf());
    EXPECT_TRUE(at("Canvas/HUD/Objective").activeSelf());
    EXPECT_TRUE(at("Canvas/HUD/Battery").activeSelf());
    EXPECT_EQ(world().log().count(shadeon::LogLevel::Error), 0u);
}

TEST_F(ChapterFxTest, TheWeakBatteryFlickersWithinItsBoundsAndLightningFlashesAt50Seconds) {
    auto& lamp = *at("Player/Flashlight/Lamp").getComponent<shadeon::Light>();
    EXPECT_EQ(at("Canvas/HUD/Battery/Gauge").getComponent<shadeon::UiSlider>()->value(), 34);
    // Battery 0.4: a tenth of the light's 3.2 flicker around 1.28, shown only from 0.18 away.
    int flickers = 0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        const float deviation = std::fabs(lamp.intensity / 0.4f - 3.2f);
        ASSERT_LE(deviation, 0.4f + 1e-4f);
        if (deviation > 1e-4f) {
            ++flickers;
            ASSERT_GE(deviation, 0.18f - 1e-4f);
        }
    }
    EXPECT_GT(flickers, 0) << "a weak battery flickers within five seconds";
    EXPECT_LT(flickers, 300);
    EXPECT_NEAR(at("Player/Flashlight/Lamp").transform().localEuler().x, 9, 1e-3f) << "the tilt has settled";

    auto& lightning = at("Storm/Lightning");
    frames(2698);  // 50 s less two frames
    EXPECT_FALSE(lightning.activeSelf());
    int lit = 0;
    for (int i = 0; i < 4; ++i) {  // the flash lasts one frame, within a frame of 50 s
        frames(1);
        lit += lightning.activeSelf();
    }
    EXPECT_EQ(lit, 1);
}

}  // namespace
}  // namespace horrortest
