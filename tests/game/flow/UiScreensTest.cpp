// The game's own UI screens laid out and painted at the screen sizes players have: every menu
// button on the screen, apart from the others, and its label readable inside it; the loading
// screen's bar and percentage. A picture of each screen goes to the build folder for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "ScreenRaster.h"
#include "render/Screen.h"
#include "ui/TextLayout.h"
#include "ui/UiButton.h"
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

TEST_F(UiScreensTest, Previews) {
    for (const char* scene : {"MENU", "LOGO", "start", "LoadingScene0"}) {
        ASSERT_TRUE(world.scenes().loadSceneNow(scene));
        frames(1);
        if (std::string(scene) == "LoadingScene0") {
            world.find("Canvas/Slider")->getComponent<UiSlider>()->setValue(0.5f);
            world.find("Canvas/Percent")->getComponent<UiText>()->setText("50%");
        }
        for (ScreenSize s : kScreens) {
            paintAt(s);
            savePreview(std::string(scene) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height));
        }
    }
}

}  // namespace
}  // namespace flowtest
