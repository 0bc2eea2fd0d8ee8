// The decoder on our shipped ending movie (assets/video/ending.mkv, made by tools/assetgen): what
// it reports, known pixels of known frames, forward play, backward seeks and refused files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "TempDir.h"
#include "video/VideoFile.h"

namespace shadeon::test {
namespace {

namespace fs = std::filesystem;

const std::string kMovie = std::string(SHADEON_SOURCE_DIR) + "/assets/video/ending.mkv";

struct Pixel {
    int r, g, b, a;
};

Pixel pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

int brightness(const Pixel& p) { return (p.r + p.g + p.b) / 3; }

class VideoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = VideoFile::open(kMovie);
        ASSERT_NE(file, nullptr);
    }
    std::vector<std::uint8_t> frame(int i) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(file->frameRgba(i, rgba)) << i;
        return rgba;
    }
    std::unique_ptr<VideoFile> file;
};

TEST_F(VideoFileTest, ReportsTheShippedClip) {
    // The ENDING scene declares 48 frames at 24 per second; the file keeps that timing.
    EXPECT_EQ(file->info().width, 320);
    EXPECT_EQ(file->info().height, 180);
    EXPECT_DOUBLE_EQ(file->info().frameRate, 24.0);
    EXPECT_EQ(file->info().frameCount, 48);
}

TEST_F(VideoFileTest, KnownFramesShowTheNightTheLightningAndTheLitWindow) {
    const int w = file->info().width;
    const auto first = frame(0), flash = frame(16), last = frame(47);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(320 * 180 * 4));
    // The sky in the upper left: dark night, then white in the lightning of frame 16.
    EXPECT_LT(brightness(pixelAt(first, w, 20, 20)), 60);
    EXPECT_GT(brightness(pixelAt(flash, w, 20, 20)), 150);
    // The one lit window (x 180…189, y 118…127) glows warm: more red than blue.
    const Pixel window = pixelAt(first, w, 182, 121);
    EXPECT_GT(window.r, 150);
    EXPECT_GT(window.r, window.b + 60);
    EXPECT_EQ(window.a, 255);
    // The movie ends in black.
    EXPECT_LT(brightness(pixelAt(last, w, 160, 90)), 8);
    EXPECT_LT(brightness(pixelAt(last, w, 182, 121)), 8);
}

TEST_F(VideoFileTest, PlayingForwardDecodesEachFrameOnceAndSeekingBackStartsOver) {
    for (int i = 0; i < 48; ++i) frame(i);
    EXPECT_EQ(file->framesDecoded(), 48u);
    // A frame still kept costs nothing; one further back decodes again from the start.
    const auto kept = frame(46);
    EXPECT_EQ(file->framesDecoded(), 48u);
    const auto again = frame(16);
    EXPECT_EQ(file->framesDecoded(), 48u + 17u);
    // The same picture as a fresh file gives.
    auto fresh = VideoFile::open(kMovie);
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(fresh->frameRgba(16, expected));
    EXPECT_EQ(again, expected);
    EXPECT_NE(kept, expected);
}

TEST_F(VideoFileTest, APlayerAndARendererOnAnotherThreadShareTheFile) {
    // Reference pictures from a file of their own.
    auto reference = VideoFile::open(kMovie);
    std::vector<std::vector<std::uint8_t>> expected(48);
    for (int i = 0; i < 48; ++i) ASSERT_TRUE(reference->frameRgba(i, expected[i]));
    // The player walks forwards twice while the renderer keeps asking for frames here and there
    // (each ask may send the decoder back to the start).
    int playerWrong = 0, rendererWrong = 0;
    std::thread player([&] {
        std::vector<std::uint8_t> rgba;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 48; ++i)
                if (!file->frameRgba(i, rgba) || rgba != expected[i]) ++playerWrong;
    });
    std::thread renderer([&] {
        std::vector<std::uint8_t> rgba;
        for (int k = 0; k < 60; ++k) {
            const int i = (k * 29) % 48;
            if (!file->frameRgba(i, rgba) || rgba != expected[i]) ++rendererWrong;
        }
    });
    player.join();
    renderer.join();
    EXPECT_EQ(playerWrong, 0);
    EXPECT_EQ(rendererWrong, 0);
}

TEST_F(VideoFileTest, FramesOutsideTheClipAreRefused) {
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(file->frameRgba(-1, rgba));
    EXPECT_FALSE(file->frameRgba(48, rgba));
    EXPECT_TRUE(rgba.empty());
}

TEST(VideoFileErrorsTest, MissingEmptyCorruptAndTruncatedFilesAreErrorsNamingTheFile) {
    const TempDir dir("video-errors");
    std::ifstream in(kMovie, std::ios::binary);
    const std::string movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(movie.size(), 4000u);
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.mkv", "", "cannot open as a video"},
        {"text.mkv", "not a movie at all\n", "cannot open as a video"},
        {"head.mkv", movie.substr(0, 3000), "no frame decodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = dir / c.file;
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            VideoFile::open(path.string());
            ADD_FAILURE() << "opened";
        } catch (const VideoFileError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string() + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(VideoFile::open((dir / "missing.mkv").string()), VideoFileError);
    // A file cut short in the middle still plays the frames it has.
    const fs::path half = dir / "half.mkv";
    std::ofstream(half, std::ios::binary) << movie.substr(0, movie.size() / 2);
    auto file = VideoFile::open(half.string());
    EXPECT_GT(file->info().frameCount, 0);
    EXPECT_LT(file->info().frameCount, 48);
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(file->frameRgba(file->info().frameCount - 1, rgba));
}

}  // namespace
}  // namespace shadeon::test
