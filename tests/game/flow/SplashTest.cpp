#include "FlowFixture.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "flow/SplashTimer.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;

TEST_F(FlowTest, SplashScreensChainToTheMenu) {
    ASSERT_TRUE(world.scenes().loadSceneNow("LOGO"));
    int frame = 0;
    while (scene() == "LOGO" && frame < 1000) frames(1), ++frame;
    // 3 s of 1/60 s frames: the count passes below 0 on the 181st frame.
    EXPECT_EQ(frame, 181);
    EXPECT_EQ(scene(), "start");
    while (scene() == "start" && frame < 2000) frames(1), ++frame;
    EXPECT_EQ(scene(), "MENU");
    EXPECT_NEAR(frame, 181 + 301, 1);
}

struct SplashCase {
    std::vector<double> frameSeconds;
    int loadsAfterFrame;  // -1: never
};

TEST(SplashTimerTest, CountsDownStrictlyBelowZero) {
    const SplashCase cases[] = {
        {{4.0}, 1},             // a frame longer than the whole splash loads at its end
        {{1.5, 1.5, 0.01}, 3},  // exactly 0 left after two frames does not load; the next does
        {{1.0, 1.0, 0.5}, -1},
    };
    for (const SplashCase& c : cases) {
        shadeon::app::StandardWorld standard{gameScenes()};
        World& w = standard.world();
        w.time().setMaxFrameTime(10);  // let single long frames through uncapped
        w.createObject("Timer").addComponent<LOGO>();
        int loadedAt = -1;
        for (std::size_t i = 0; i < c.frameSeconds.size() && loadedAt < 0; ++i) {
            w.step(c.frameSeconds[i]);
            if (w.scenes().activeSceneName() == "start") loadedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(loadedAt, c.loadsAfterFrame);
    }
}

TEST_F(FlowTest, SplashStandsStillAtGameTimeScaleZero) {
    ASSERT_TRUE(world.scenes().loadSceneNow("LOGO"));
    world.time().setScale(0);
    frames(600);
    EXPECT_EQ(scene(), "LOGO");
    EXPECT_FLOAT_EQ(world.findComponent<LOGO>()->secondsLeft(), 3.0f);
}

}  // namespace
}  // namespace flowtest
