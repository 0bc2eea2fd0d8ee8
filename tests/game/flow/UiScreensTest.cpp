// The game's own UI screens laid out and painted at the screen sizes players have: every menu
// button on the screen, apart from the others, and its label readable inside it; the loading
// screen's bar and percentage. A picture of each screen goes to the build folder for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "ScreenRaster.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "render/Screen.h"
#include "ui/RichText.h"
#include "ui/TextLayout.h"
#include "ui/UiButton.h"
#include "ui/UiHitTest.h"
#include "ui/UiLayout.h"
#include "ui/UiSlider.h"
#include "ui/UiSystem.h"
#include "ui/UiText.h"

namespace flowtest {
namespace {

using namespace shadeon;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kScreens[] = {{1920, 1080}, {2400, 1080}, {1280, 720}, {960, 640}};

class UiScreensTest : public FlowTest {
protected:
    void paintAt(ScreenSize s) {
        standard.input().setScreenSize(s.width, s.height);
        screen.setSize(s.width, s.height);
        ui.paint();
    }
    void savePreview(const std::string& name) {
        std::filesystem::create_directories(SHADEON_PREVIEW_DIR);
        const std::string path = std::string(SHADEON_PREVIEW_DIR) + "/" + name + ".png";
        EXPECT_TRUE(test::writePng(path, test::rasterise(ui.paint())));
    }
    Screen& screen = standard.screen();
    UiSystem& ui = standard.ui();
};

bool inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}
bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Every menu button lies on the screen, apart from the others, takes a tap on its middle, and
// its label is one line that fits inside it at a readable size.
TEST_F(UiScreensTest, MenuButtonsAreOnScreenApartAndLabelledOnEveryScreenShape) {
    ASSERT_TRUE(world.scenes().loadSceneNow("MENU"));
    frames(1);
    GlyphCache font;
    ASSERT_TRUE(font.openFont(UiSystem::defaultFontPath(), nullptr));
    for (ScreenSize s : kScreens) {
        const std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        paintAt(s);
        savePreview("MENU-" + at);
        const Rect whole{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        std::vector<const UiBox*> buttons;
        for (const UiBox& b : ui.layout().boxes())
            if (b.object->getComponent<UiButton>()) buttons.push_back(&b);
        ASSERT_EQ(buttons.size(), 25u) << at;  // one per menu handler, Continue, the card table's and the range's
        for (const UiBox* b : buttons) {
            const std::string what = at + " " + b->object->name();
            EXPECT_TRUE(inside(b->rect, whole)) << what;
            for (const UiBox* other : buttons) {
                if (other == b) continue;
                EXPECT_FALSE(overlap(b->rect, other->rect)) << what << " and " << other->object->name();
            }
            EXPECT_EQ(hitTest(ui.layout(), b->rect.center()), b->object) << what;
            const UiText* label = b->object->transform().find("Label")->object().getComponent<UiText>();
            const int px = static_cast<int>(std::round(label->fontSize() * b->scale));
            EXPECT_GE(px, 14) << what;
            const TextLayoutResult text = layoutText(font, parseRichText(label->text(), Color::white()), px, b->rect,
                                                     label->alignment(), label->wrap());
            EXPECT_EQ(text.lines, 1) << what;
            EXPECT_LT(text.width, b->rect.width * 0.92f) << what;
        }
    }
}

// The loading screen at 50 %: the bar half filled, the percentage above it, both on screen.
TEST_F(UiScreensTest, LoadingScreenShowsItsBarAndPercentage) {
    ASSERT_TRUE(world.scenes().loadSceneNow("LoadingScene0"));
    frames(49);  // the count climbs one step per frame, from the loader's first frame
    ASSERT_EQ(world.find("Canvas/Percent")->getComponent<UiText>()->text(), "50%");
    for (ScreenSize s : kScreens) {
        const std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        paintAt(s);
        savePreview("LoadingScene0-" + at);
        const Rect bar = ui.layout().find(*world.find("Canvas/Slider"))->rect;
        const Rect percent = ui.layout().find(*world.find("Canvas/Percent"))->rect;
        EXPECT_TRUE(inside(bar, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)})) << at;
        EXPECT_GT(percent.yMin(), bar.yMax()) << at;
        // The fill quad: the bar's own left half.
        bool found = false;
        const ScreenDrawList& list = ui.paint();
        for (const ScreenQuad& q : list.quads)
            if (q.texture >= 0 && list.textures[static_cast<std::size_t>(q.texture)].picture == "slider_fill") {
                found = true;
                EXPECT_NEAR(q.rect.width, bar.width / 2, 0.5f) << at;
                EXPECT_FLOAT_EQ(q.rect.x, bar.x) << at;
            }
        EXPECT_TRUE(found) << at;
    }
}

// The menu and the loading screen at 50 % against their golden pictures (the draw list as the
// software picture shows it). SHADEON_UPDATE_GOLDEN=1 writes them anew after an intended change.
TEST_F(UiScreensTest, MenuAndLoadingScreenMatchTheirGoldenPictures) {
    const struct {
        const char* scene;
        int frames;
        const char* golden;
    } screens[] = {{"MENU", 1, "menu-1280x720.png"}, {"LoadingScene0", 49, "loading-50-1280x720.png"}};
    for (const auto& g : screens) {
        ASSERT_TRUE(world.scenes().loadSceneNow(g.scene));
        frames(g.frames);
        paintAt({1280, 720});
        const test::RgbImage now = test::rasterise(ui.paint());
        const std::string path = std::string(SHADEON_SOURCE_DIR) + "/tests/game/flow/golden/" + g.golden;
        if (const char* update = std::getenv("SHADEON_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            ASSERT_TRUE(test::writePng(path, now)) << path;
            continue;
        }
        test::RgbImage want;
        ASSERT_TRUE(test::readPng(path, want)) << path;
        const double share = test::differingShare(now, want, 24);
        if (share > 0.002) {
            std::filesystem::create_directories(SHADEON_PREVIEW_DIR);
            test::writePng(std::string(SHADEON_PREVIEW_DIR) + "/now-" + g.golden, now);
        }
        EXPECT_LE(share, 0.002) << g.scene << ": see " << SHADEON_PREVIEW_DIR << "/now-" << g.golden;
    }
}

// The other screens, for a look: the splash screens, the ending, and a chapter's death view
// whose UI has only default rectangles.
TEST_F(UiScreensTest, OtherScreensPaintWithoutErrors) {
    for (const char* scene : {"LOGO", "start", "ENDING", "LowGame_0", "LowGame_1"}) {
        ASSERT_TRUE(world.scenes().loadSceneNow(scene));
        frames(1);
        if (std::string(scene) == "LowGame_0")
            for (const char* shown : {"Canvas/DeathView", "Canvas/Hints/LetterText"})
                for (SceneObject* root : world.sceneRoots())
                    if (root->name() == "Canvas")
                        if (Transform* t = root->transform().find(std::string(shown).substr(7))) t->object().setActive(true);
        for (ScreenSize s : {kScreens[0], kScreens[3]}) {
            paintAt(s);
            EXPECT_FALSE(ui.paint().quads.empty()) << scene;
            savePreview(std::string(scene) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height));
        }
    }
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace flowtest
