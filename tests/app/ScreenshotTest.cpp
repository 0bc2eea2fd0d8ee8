#include <gtest/gtest.h>

#include <cmath>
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

// Golden pictures of a handful of views, drawn by `shadeon run --shot` at 320 x 180 and compared
// with tests/app/golden/NAME.png. The tolerance lets a driver update shift colours slightly but
// catches a missing light, a wrong camera or a flipped texture: the mean difference stays under
// 3 of 255 per channel and under 2 % of the pixels differ by more than 40.
// SHADEON_UPDATE_GOLDEN=1 rewrites the pictures from the current drawing (look at them first).
struct View {
    const char* name;  // golden file name
    std::vector<std::string> args;
    const char* shot;  // the file --shot writes
};

const View kViews[] = {
    {"playground-spawn", {"--scene", "playground", "--frames", "2", "--shot", "1"}, "playground-1.png"},
    // After the opening's fade from black (about 2 s), with its caption typing.
    {"lowgame0-cellar-flashlight", {"--scene", "LowGame_0", "--frames", "151", "--shot", "150"}, "LowGame_0-150.png"},
};

using Difference = test::ImageDifference;
Difference compare(const Image& a, const Image& b) { return test::compareImages(a, b); }

bool canDraw(std::string& why) { return Display::openHeadless(1, 1, GraphicsApi::Desktop, why) != nullptr; }

Image shoot(const View& v, const fs::path& dir) {
    std::vector<std::string> args{"run", "--screen", "320x180", "--shots", dir.string()};
    args.insert(args.end(), v.args.begin(), v.args.end());
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    EXPECT_EQ(cmd.command, CommandLine::Command::Run) << err.str();
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    Image image;
    std::string error;
    EXPECT_TRUE(readImageFile((dir / v.shot).string(), image, error)) << error;
    return image;
}

TEST(ScreenshotTest, ViewsMatchTheirGoldenPictures) {
    std::string why;
    if (!canDraw(why)) GTEST_SKIP() << "drawing needs a headless EGL display: " << why;
    const shadeon::test::TempDir tmp("screenshot");
    const fs::path& dir = tmp.path();
    const bool update = std::getenv("SHADEON_UPDATE_GOLDEN") != nullptr;
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        const Image got = shoot(v, dir);
        ASSERT_EQ(got.width, 320);
        ASSERT_EQ(got.height, 180);
        const std::string golden = std::string(SHADEON_SOURCE_DIR) + "/tests/app/golden/" + v.name + ".png";
        std::string error;
        if (update) {
            ASSERT_TRUE(writePngFile(golden, got, error)) << error;
        }
        Image want;
        ASSERT_TRUE(readImageFile(golden, want, error)) << error;
        const Difference d = compare(got, want);
        EXPECT_LT(d.mean, 3.0) << "mean channel difference";
        EXPECT_LT(d.farShare, 0.02) << "share of pixels far off";
    }
}

TEST(ScreenshotTest, PicturesAreTheSameRunToRunAndLeaveTheTraceAlone) {
    std::string why;
    if (!canDraw(why)) GTEST_SKIP() << "drawing needs a headless EGL display: " << why;
    const shadeon::test::TempDir tmp("screenshot");
    const fs::path& dir = tmp.path();
    auto trace = [&](bool shots, const std::string& sub) {
        std::vector<std::string> args{"run", "--scene", "LowGame_0", "--frames", "3", "--screen", "160x90", "--trace", "-"};
        if (shots) args.insert(args.end(), {"--shot", "0,2", "--shots", (dir / sub).string()});
        std::ostringstream out, err;
        CommandLine cmd = parseCommandLine(args, out, err);
        EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
        return out.str();
    };
    const std::string plain = trace(false, "");
    EXPECT_EQ(trace(true, "a"), plain) << "drawing never changes the trace";
    EXPECT_EQ(trace(true, "b"), plain);
    for (const char* file : {"LowGame_0-0.png", "LowGame_0-2.png"}) {
        Image a, b;
        std::string error;
        ASSERT_TRUE(readImageFile((dir / "a" / file).string(), a, error)) << error;
        ASSERT_TRUE(readImageFile((dir / "b" / file).string(), b, error)) << error;
        EXPECT_EQ(a.rgba, b.rgba) << file;
    }
}

TEST(ScreenshotTest, BadShotArgumentsExitWithStatusTwo) {
    for (const char* bad : {"x", "1,,2", "-1", "", "600"}) {
        std::ostringstream out, err;
        CommandLine cmd = parseCommandLine({"run", "--frames", "600", "--shot", bad}, out, err);
        EXPECT_EQ(cmd.command, CommandLine::Command::None) << bad;
        EXPECT_EQ(cmd.exitStatus, 2) << bad;
        EXPECT_NE(err.str().find("--shot"), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace shadeon::app
