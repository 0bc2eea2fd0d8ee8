#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/VideoPlayer.h"
#include "video/VideoLibrary.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAreArray;

class VideoPlayerTest : public UiFixture {
protected:
    VideoPlayer& loadPlayer(const std::string& fields) {
        load(R"({"objects": [{"name": "Movie", "components": [{"type": "VideoPlayer", "fields": )" + fields + "}]}]}");
        return get<VideoPlayer>("Movie");
    }
    // Steps `n` frames of `seconds` each and returns the frame index shown after each.
    std::vector<int> shownFrames(VideoPlayer& p, int n, double seconds) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            world.step(seconds);
            out.push_back(p.frame());
        }
        return out;
    }
};

TEST_F(VideoPlayerTest, FirstPictureComesTheFrameAfterPreparingAndFollowsTheUnscaledClock) {
    VideoPlayer& p = loadPlayer(R"({"clip": {"name": "intro", "frameRate": 30, "frameCount": 10, "width": 64, "height": 32}})");
    world.time().setScale(0);  // a paused game still plays its movies
    world.step(1.0 / 60);      // start: the player prepares
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.currentPicture(), nullptr);
    EXPECT_EQ(p.frame(), -1);
    // Each frame shows floor(time * 30) and then advances time by 1/60 s.
    EXPECT_THAT(shownFrames(p, 6, 1.0 / 60), ElementsAreArray({0, 0, 1, 1, 2, 2}));
    EXPECT_NEAR(p.time(), 6.0 / 60, 1e-6);
    ASSERT_NE(p.currentPicture(), nullptr);
    EXPECT_EQ(p.currentPicture()->name, "intro#2");
    EXPECT_EQ(p.currentPicture()->frame, 2);
    EXPECT_EQ(p.currentPicture()->width, 64);
    EXPECT_EQ(p.currentPicture()->height, 32);
}

TEST_F(VideoPlayerTest, TheEndLoopsOrHoldsTheLastFrame) {
    struct Case {
        const char* fields;
        std::vector<int> frames;
        bool playingAtEnd;
    };
    // Three frames at 30 per second, stepped at 30 frames per second after the preparing frame.
    const Case cases[] = {
        {R"("isLooping": false)", {0, 1, 2, 2, 2}, false},
        {R"("isLooping": true)", {0, 1, 2, 0, 1}, true},
        {R"("isLooping": true, "playbackSpeed": 2)", {0, 2, 1, 0, 2}, true},
        {R"("isLooping": false, "playbackSpeed": 2)", {0, 2, 2, 2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        VideoPlayer& p = loadPlayer(std::string(R"({"clip": {"name": "c", "frameRate": 30, "frameCount": 3}, )") + c.fields + "}");
        world.step(1.0 / 30);
        EXPECT_THAT(shownFrames(p, 5, 1.0 / 30), ElementsAreArray(c.frames));
        EXPECT_EQ(p.isPlaying(), c.playingAtEnd);
        if (!c.playingAtEnd) {
            EXPECT_NEAR(p.time(), 0.1, 1e-6);
            ASSERT_NE(p.currentPicture(), nullptr);
            EXPECT_EQ(p.currentPicture()->name, "c#2");
        }
    }
}

// Calls the player's play() in its own frame step, which runs before the player's.
class Starter : public Behaviour {
public:
    int64_t playInFrame = 2;
    void onFrame() override {
        if (time().frameCount() == playInFrame) object().getComponent<VideoPlayer>()->play();
    }
    static void describe(ClassBuilder<Starter>& c) { c.name("Starter").base<Behaviour>(); }
};

TEST_F(VideoPlayerTest, PlayPreparesInTheFrameItIsCalledPauseHoldsStopRewinds) {
    SceneObject& o = world.createObject("Movie");
    o.addComponent<Starter>();
    VideoPlayer& p = o.addComponent<VideoPlayer>();
    p.setPlayOnStart(false);
    p.setClip(VideoClip{"m", 10, 20, 0, 0});
    EXPECT_THAT(shownFrames(p, 2, 0.1), ElementsAreArray({-1, -1}));  // not asked to play
    EXPECT_THAT(shownFrames(p, 3, 0.1), ElementsAreArray({-1, 0, 1}));  // frame 2 calls play()

    p.pause();
    EXPECT_THAT(shownFrames(p, 2, 0.1), ElementsAreArray({1, 1}));
    p.play();  // between frames: the next frame prepares
    EXPECT_THAT(shownFrames(p, 3, 0.1), ElementsAreArray({1, 2, 3}));

    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.currentPicture(), nullptr);
    EXPECT_EQ(p.time(), 0);
    p.play();
    EXPECT_THAT(shownFrames(p, 2, 0.1), ElementsAreArray({-1, 0}));
}

TEST_F(VideoPlayerTest, AClipWithAFileTakesItsTimingAndAMissingOneStandsInWithAnError) {
    // The shipped movie (assets/video/ending.mkv): 48 frames of 320 x 180 at 24 per second.
    world.scenes().setContentRoot(SHADEON_SOURCE_DIR);
    VideoLibrary videos(world);
    load(R"({"objects": [
        {"name": "Movie", "components": [{"type": "VideoPlayer", "fields": {"clip": {"name": "ending", "frameRate": 30, "frameCount": 3}}}]},
        {"name": "Other", "components": [{"type": "VideoPlayer", "fields": {"clip": {"name": "no_such_movie", "frameRate": 30, "frameCount": 3}}}]}
    ]})");
    VideoPlayer& movie = get<VideoPlayer>("Movie");
    VideoPlayer& other = get<VideoPlayer>("Other");
    world.step(1.0 / 24);
    EXPECT_EQ(movie.clip().frameCount, 48);
    EXPECT_FLOAT_EQ(movie.clip().frameRate, 24);
    // Stepped at the file's rate, the player shows every one of its frames, the last held.
    EXPECT_THAT(shownFrames(movie, 3, 1.0 / 24), ElementsAreArray({0, 1, 2}));
    frames(50, 1.0 / 24);
    EXPECT_EQ(movie.frame(), 47);
    EXPECT_FALSE(movie.isPlaying());
    ASSERT_NE(movie.currentPicture(), nullptr);
    EXPECT_EQ(movie.currentPicture()->name, "ending#47");
    EXPECT_EQ(movie.currentPicture()->width, 320);
    EXPECT_EQ(movie.currentPicture()->height, 180);
    // The clip without a file keeps its declaration and still plays it.
    EXPECT_EQ(other.clip().frameCount, 3);
    EXPECT_EQ(other.frame(), 2);
    EXPECT_THAT(errors(), ElementsAreArray({"VideoPlayer on 'Other': video \"no_such_movie\": no file "
                                            "assets/video/no_such_movie.webm, .mp4 or .mkv; the declared clip stands in"}));
}

}  // namespace
}  // namespace shadeon::test
