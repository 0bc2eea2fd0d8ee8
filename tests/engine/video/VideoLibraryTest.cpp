// The world's video library: clips found by name under the content root, one open per name,
// missing and bad files reported, and the frame seam a renderer calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "video/VideoLibrary.h"

namespace shadeon::test {
namespace {

namespace fs = std::filesystem;

class VideoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "assets/video");
        world.scenes().setContentRoot(root.string());
    }
    void shipMovieAs(const std::string& file) {
        fs::copy_file(std::string(SHADEON_SOURCE_DIR) + "/assets/video/ending.mkv", root / "assets/video" / file);
    }

    const TempDir root{"video"};
    World world;
};

TEST_F(VideoLibraryTest, FindsAClipByNameInAnyOfItsContainersOnce) {
    for (const char* file : {"a.webm", "b.mp4", "c.mkv"}) shipMovieAs(file);
    VideoLibrary videos(world);
    EXPECT_EQ(world.tryService<VideoLibrary>(), &videos);
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        std::string problem = "unset";
        const auto info = videos.info(name, &problem);
        ASSERT_TRUE(info.has_value()) << problem;
        EXPECT_EQ(problem, "");
        EXPECT_EQ(info->frameCount, 48);
    }
    EXPECT_EQ(videos.find("c").get(), videos.find("c").get());
}

TEST_F(VideoLibraryTest, MissingBadAndUnsafeNamesAreReportedAndRemembered) {
    std::ofstream(root / "assets/video/broken.mkv") << "garbage";
    VideoLibrary videos(world);
    struct Case {
        const char* name;
        const char* problem;
    };
    const Case cases[] = {
        {"absent", "no file assets/video/absent.webm, .mp4 or .mkv"},
        {"broken", "broken.mkv: cannot open as a video"},
        {"../broken", "bad clip name \"../broken\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_EQ(videos.find(c.name, &problem), nullptr);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // Once looked up, a name keeps its answer for the run even if a file appears.
    shipMovieAs("absent.mkv");
    EXPECT_EQ(videos.find("absent"), nullptr);
}

TEST_F(VideoLibraryTest, TheFrameSeamGivesPixelsOnlyForFramesThatExist) {
    shipMovieAs("ending.mkv");
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(videoFrameRgba(world, "ending", 0, rgba, w, h));  // no library in the world
    {
        VideoLibrary videos(world);
        // A player's picture "ending#5" is frame 5 of "ending".
        EXPECT_EQ(VideoLibrary::clipOfPicture("ending#5"), "ending");
        EXPECT_EQ(VideoLibrary::clipOfPicture("ending"), "ending");
        ASSERT_TRUE(videoFrameRgba(world, VideoLibrary::clipOfPicture("ending#5"), 5, rgba, w, h));
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 180);
        EXPECT_EQ(rgba.size(), static_cast<std::size_t>(w * h * 4));
        EXPECT_FALSE(videoFrameRgba(world, "ending", 48, rgba, w, h));
        EXPECT_FALSE(videoFrameRgba(world, "nothing", 0, rgba, w, h));
    }
    EXPECT_EQ(world.tryService<VideoLibrary>(), nullptr);  // withdrawn when it ends
}

}  // namespace
}  // namespace shadeon::test
