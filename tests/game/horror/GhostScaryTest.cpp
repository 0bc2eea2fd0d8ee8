// ghostscary: the timed jump scare, its per-collider count in fixed-step time and its sounds.
#include "HorrorFixture.h"
#include "audio/Audio.h"
#include "audio/AudioSystem.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/ghostscary.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

constexpr Vec3 kOutside{20, 0, 0};

class GhostScaryTest : public HorrorTest {
protected:
    void SetUp() override {
        HorrorTest::SetUp();
        scary = &static_cast<ghostscary&>(zone("ghostscary"));
        objects = populate(*scary, {{"ghost", "GHOST1"}, {"ghostwall", "ghostwall"}, {"SHOUDIAN", "flashlight"}});
        SceneObject& speaker = world.createObject("Speaker");
        scary->audioSource = &speaker.addComponent<shadeon::AudioSource>();
        scary->clips = {shadeon::makeSilentClip("scream", 1), shadeon::makeSilentClip("bang", 1)};
        audio.addSoundStartListener([this](const shadeon::AudioSource&, const shadeon::AudioClip& c) { sounds.push_back(c.name); });
        fixedSteps();  // starts the script
    }
    bool scareShows() const {
        return objects.at("ghost")->activeSelf() && objects.at("ghostwall")->activeSelf() &&
               !objects.at("SHOUDIAN")->activeSelf();
    }
    bool scareHidden() const {
        return !objects.at("ghost")->activeSelf() && !objects.at("ghostwall")->activeSelf() &&
               objects.at("SHOUDIAN")->activeSelf();
    }

    shadeon::AudioSystem& audio = standard.audio();
    ghostscary* scary = nullptr;
    std::map<std::string, Ref<SceneObject>> objects;
    std::vector<std::string> sounds;
};

TEST_F(GhostScaryTest, ShowsForThreeSecondsOfPhysicsTimeThenStaysHidden) {
    EXPECT_TRUE(scareHidden());  // start
    SceneObject& b = ball(kOutside);
    fixedSteps();
    b.transform().setPosition({0, 0, 0});
    fixedSteps(50);  // 1 s inside
    EXPECT_TRUE(scareShows());
    objects["hand"]->setActive(true);
    b.transform().setPosition(kOutside);
    fixedSteps();  // leaving hides the scare at once
    EXPECT_TRUE(scareHidden());
    EXPECT_FALSE(objects["hand"]->activeSelf());
    b.transform().setPosition({0, 0, 0});
    fixedSteps(50);  // 2 s inside in all
    EXPECT_TRUE(scareShows());
    EXPECT_FALSE(objects["hand"]->activeSelf());
    EXPECT_NEAR(scary->timeLeft(), 1.0f, 1e-4f);
    fixedSteps(60);
    EXPECT_TRUE(scareHidden());

    // A second visit after the time is used up: the ghost stays hidden.
    b.transform().setPosition(kOutside);
    fixedSteps();
    b.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_TRUE(scareHidden());
}

TEST_F(GhostScaryTest, EachColliderUsesUpAStepAndFrameRateDoesNotMatter) {
    SceneObject& a = ball(kOutside, "A");
    SceneObject& b = ball(kOutside, "B");
    fixedSteps();
    a.transform().setPosition({0.5f, 0, 0});
    b.transform().setPosition({-0.5f, 0, 0});
    const auto before = world.time().fixedStepCount();
    for (int i = 0; i < 30; ++i) world.step(1.0 / 30);  // 1 s of frames at 30 fps: 50 steps
    auto steps = world.time().fixedStepCount() - before;
    EXPECT_NEAR(scary->timeLeft(), 3.0f - 2 * 0.02f * float(steps), 1e-3f);
    EXPECT_TRUE(scareShows());
    for (int i = 0; i < 20; ++i) world.step(1.0 / 30);  // 83 steps in all, two colliders: 3 s used up
    steps = world.time().fixedStepCount() - before;
    EXPECT_NEAR(scary->timeLeft(), 3.0f - 2 * 0.02f * float(steps), 1e-3f);
    EXPECT_TRUE(scareHidden());
}

TEST_F(GhostScaryTest, SoundsStartWheneverTheSourceIsSilent) {
    SceneObject& b = ball(kOutside);
    fixedSteps();
    b.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_EQ(sounds, (std::vector<std::string>{"scream", "bang"}));
    fixedSteps(20);  // still playing
    EXPECT_EQ(sounds.size(), 2u);
    fixedSteps(200);  // the 1 s clips end and start again, also after the scare is over
    EXPECT_GE(sounds.size(), 6u);
    EXPECT_TRUE(scareHidden());
}

}  // namespace
}  // namespace horrortest
