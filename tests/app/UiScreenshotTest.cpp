#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ImageDifference.h"
#include "Runner.h"
#include "TempDir.h"
#include "render/Display.h"
#include "render/ImageFile.h"

namespace shadeon::app {
namespace {

namespace fs = std::filesystem;

// Golden pictures of the main menu and of the first loading screen at 50 %, drawn with their UI
// by `shadeon run --shot` at 640 x 360 and compared with tests/app/golden/NAME.png. The run reads
// the scenes and configuration of the source tree, and for the pictures the scenes name plain
// framed pictures of one colour each that the test writes, so the goldens check the layout, the
// texts and the bar's fill whatever pictures assets/ holds. Tolerance: the mean channel difference under 3 of 255, under 1 % of
// the pixels off by more than 40 (a moved button or a changed label is far more).
// SHADEON_UPDATE_GOLDEN=1 rewrites them (look at them first).
struct Screen {
    const char* name;
    std::vector<std::string> args;
    const char* shot;
};

const Screen kScreens[] = {
    {"ui-menu", {"--scene", "MENU", "--frames", "2", "--shot", "1"}, "MENU-1.png"},
    // The loader counts one step per frame from its first: frame 49 shows 50 %.
    {"ui-loading-50", {"--scene", "LoadingScene0", "--frames", "50", "--shot", "49"}, "LoadingScene0-49.png"},
};

// A picture of one colour with a lighter one-pixel frame.
void writePlainPicture(const fs::path& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image img;
    img.width = img.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool rim = x == 0 || y == 0 || x == 15 || y == 15;
            for (std::uint8_t c : {r, g, b}) img.rgba.push_back(rim ? static_cast<std::uint8_t>(std::min(255, c + 90)) : c);
            img.rgba.push_back(255);
        }
    std::string error;
    ASSERT_TRUE(writePngFile(path.string(), img, error)) << error;
}

double farShare(const Image& a, const Image& b, double& mean) {
    const test::ImageDifference d = test::compareImages(a, b);
    mean = d.mean;
    return d.farShare;
}

TEST(UiScreenshotTest, MenuAndLoadingScreenMatchTheirGoldenPictures) {
    std::string why;
    if (!Display::openHeadless(1, 1, GraphicsApi::Desktop, why)) GTEST_SKIP() << "drawing needs a headless EGL display: " << why;
    shadeon::test::TempDir tmp("ui-shots");
    tmp.keepIfFailed = true;  // the pictures, for a look
    const fs::path& dir = tmp.path();
    fs::create_directories(dir / "content");
    fs::create_directory_symlink(fs::path(SHADEON_SOURCE_DIR) / "scenes", dir / "content" / "scenes");
    fs::create_directory_symlink(fs::path(SHADEON_SOURCE_DIR) / "config", dir / "content" / "config");
    const fs::path pictures = dir / "content" / "assets" / "pictures";
    fs::create_directories(pictures);
    writePlainPicture(pictures / "button_frame.png", 40, 40, 44);
    writePlainPicture(pictures / "panel.png", 24, 24, 28);
    writePlainPicture(pictures / "slider_track.png", 30, 30, 34);
    writePlainPicture(pictures / "slider_fill.png", 150, 20, 16);
    const bool update = std::getenv("SHADEON_UPDATE_GOLDEN") != nullptr;
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        std::vector<std::string> args{"run", "--screen", "640x360", "--shots", dir.string(), "--content",
                                      (dir / "content").string()};
        args.insert(args.end(), s.args.begin(), s.args.end());
        std::ostringstream out, err;
        CommandLine cmd = parseCommandLine(args, out, err);
        ASSERT_EQ(cmd.command, CommandLine::Command::Run) << err.str();
        ASSERT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
        Image got, want;
        std::string error;
        ASSERT_TRUE(readImageFile((dir / s.shot).string(), got, error)) << error;
        const std::string golden = std::string(SHADEON_SOURCE_DIR) + "/tests/app/golden/" + s.name + ".png";
        if (update) {
            ASSERT_TRUE(writePngFile(golden, got, error)) << error;
        }
        ASSERT_TRUE(readImageFile(golden, want, error)) << error;
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        double mean = 0;
        EXPECT_LT(farShare(got, want, mean), 0.01) << "share of pixels far off; the picture: " << (dir / s.shot);
        EXPECT_LT(mean, 3.0) << "mean channel difference";
    }
}

}  // namespace
}  // namespace shadeon::app
