// Clip animation: the play modes (play, cross-fade, blend, queued play and cross-fade), wrap
// modes, speed, layers and weights as they show in the pose, sampling after the frame handlers,
// curves on missing children, and clips in scene data and clip files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneText.h"
#include "TempDir.h"
#include "anim/Anim.h"
#include "anim/Animation.h"
#include "anim/AnimationSystem.h"
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {
namespace {

using ::testing::HasSubstr;

// A clip whose one curve drives `property` of `path` linearly from `from` at 0 to `to` at `length`.
AnimationClipPtr ramp(const std::string& name, float length, float from, float to, ClipWrap wrap = ClipWrap::Once,
                      ClipProperty property = ClipProperty::PositionX, const std::string& path = "") {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrap = wrap;
    // With from equal to to the clip is constant, so the pose then shows the weights alone,
    // whatever the clip's time.
    c->curves.push_back({path, property, Curve::linear(0, from, length, to)});
    c->finish();
    return c;
}

// Each test gets its own world with an animation system attached. Tests add clips to an object,
// start them, step the world and read the pose or the clip states back.
class AnimationFixture : public ::testing::Test {
protected:
    AnimationFixture() { registerAnimClasses(); }

    Animation& animated(std::vector<AnimationClipPtr> clips) {
        SceneObject& o = world.createObject("Gun");
        Animation& a = o.addComponent<Animation>();
        for (auto& c : clips) a.addClip(c);
        return a;
    }
    // At the default step of 0.1 s, ten frames are one second, which makes the expected times
    // below easy to count.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    float x(Animation& a) { return a.transform().localPosition().x; }
    // The state is dereferenced unchecked, so name must be a clip already added to the component.
    float weight(Animation& a, const char* name) { return a.state(name)->weight; }

    // The world is declared before the system, which is built on it: members are constructed in
    // this order and destroyed in reverse, so the world outlives the system.
    World world;
    AnimationSystem system{world};
};

TEST_F(AnimationFixture, PlayStopsTheOtherClipsOfItsLayerOnlyAndKeepsARunningClipsTime) {
    Animation& a = animated({ramp("A", 1, 0, 1, ClipWrap::Loop), ramp("B", 1, 0, 1, ClipWrap::Loop),
                             ramp("Top", 1, 0, 1, ClipWrap::Loop)});
    // Moved off the layer of A and B before anything plays; otherwise play("A") would stop Top.
    a.state("Top")->layer = 1;
    a.play("Top");
    a.play("A");
    frames(3);
    EXPECT_TRUE(a.play("B"));
    EXPECT_FALSE(a.isPlaying("A"));
    EXPECT_EQ(weight(a, "A"), 0);
    EXPECT_TRUE(a.isPlaying("Top"));  // another layer
    frames(2);
    a.play("B");  // again: no rewind
    // B has run two frames, 0.2 s; had the second play() rewound it, the time would be 0.
    EXPECT_NEAR(a.state("B")->time, 0.2f, 1e-5f);
    EXPECT_FALSE(a.play("Missing"));
}

TEST_F(AnimationFixture, CrossFadeWeightsSumToOneOverTheFadeAndTheOldClipStops) {
    Animation& a = animated({ramp("Walk", 1, 0, 0, ClipWrap::Loop), ramp("Run", 1, 2, 2, ClipWrap::Loop)});
    a.play("Walk");
    frames(1);
    // The fade of 0.5 s spans five frames, so each moves 0.2 of weight from Walk to Run. At i = 3
    // Run has 0.6 and the pose is 0.4 * 0 + 0.6 * 2 = 1.2.
    a.crossFade("Run", 0.5f);
    for (int i = 1; i <= 5; ++i) {
        frames(1);
        SCOPED_TRACE(i);
        EXPECT_NEAR(weight(a, "Walk") + weight(a, "Run"), 1.0f, 1e-5f);
        EXPECT_NEAR(weight(a, "Run"), 0.2f * static_cast<float>(i), 1e-5f);
        // The pose is the weighted mix of the two constant clips.
        EXPECT_NEAR(x(a), 2 * weight(a, "Run"), 1e-4f);
    }
    // Walk's weight reached 0 in the fifth frame, and that ends the clip although it loops.
    EXPECT_FALSE(a.isPlaying("Walk"));
    EXPECT_TRUE(a.isPlaying("Run"));
}

TEST_F(AnimationFixture, BlendFadesTowardItsWeightOverTheFadeAndLeavesOthersPlaying) {
    Animation& a = animated({ramp("Idle", 1, 0, 0, ClipWrap::Loop), ramp("Sway", 1, 1, 1, ClipWrap::Loop)});
    a.play("Idle");
    a.blend("Sway", 0.5f, 0.3f);
    frames(1);
    // One frame is a third of the 0.3 s fade, so a third of the target weight 0.5.
    EXPECT_NEAR(weight(a, "Sway"), 0.5f / 3, 1e-5f);
    frames(2);
    EXPECT_NEAR(weight(a, "Sway"), 0.5f, 1e-5f);
    EXPECT_TRUE(a.isPlaying("Idle"));
    EXPECT_EQ(weight(a, "Idle"), 1);
    // Idle 1 and Sway 0.5 on one layer: scaled to fill 1 in the ratio 2 : 1.
    EXPECT_NEAR(x(a), 1.0f / 3, 1e-4f);

    a.blend("Sway", 0, 0.1f);
    frames(1);
    EXPECT_FALSE(a.isPlaying("Sway"));  // blended out: stopped
    EXPECT_TRUE(a.isPlaying("Idle"));
}

TEST_F(AnimationFixture, WeightsBelowOneLeaveTheRestToTheStartingPoseAndHigherLayersGoFirst) {
    Animation& a = animated({ramp("Low", 1, 10, 10, ClipWrap::Loop), ramp("High", 1, 20, 20, ClipWrap::Loop)});
    // Set before the first step, so that 4 is the starting pose the clips are mixed with.
    a.transform().setLocalPosition({4, 0, 0});
    a.state("High")->layer = 1;
    // A fade of 0 s gives the full weight by the next frame: 5 from Low and 2 from the starting
    // pose make 7.
    a.blend("Low", 0.5f, 0);
    frames(1);
    EXPECT_NEAR(x(a), 0.5f * 10 + 0.5f * 4, 1e-4f);

    // Low still asks for 0.5 but only 0.25 is left below High, so the result is 15 + 2.5 = 17.5.
    a.blend("High", 0.75f, 0);
    frames(1);
    // High takes 0.75; Low gets the 0.25 left; nothing left for the starting pose.
    EXPECT_NEAR(x(a), 0.75f * 20 + 0.25f * 10, 1e-4f);
}

TEST_F(AnimationFixture, WrapModesAtAndPastTheEnd) {
    struct Case {
        ClipWrap wrap;
        float xAfter15;  // position after 1.5 s of a 0 -> 1 ramp over 1 s
        bool playing;
    };
    // Loop and PingPong meet at 0.5, one having restarted, the other on its way back from 1. Once
    // and ClampForever both show the end value and differ only in whether the clip still counts as
    // playing.
    const Case cases[] = {
        {ClipWrap::Once, 1.0f, false},
        {ClipWrap::Loop, 0.5f, true},
        {ClipWrap::PingPong, 0.5f, true},
        {ClipWrap::ClampForever, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        // Each case gets a new object, so no pose or clip state carries over from the case before.
        Animation& a = animated({ramp("R", 1, 0, 1, c.wrap)});
        a.play("R");
        frames(15);
        EXPECT_NEAR(x(a), c.xAfter15, 1e-4f);
        EXPECT_EQ(a.isPlaying("R"), c.playing);
    }
}

TEST_F(AnimationFixture, SpeedScalesTheClipsTimeAndLengthIsTheClips) {
    Animation& a = animated({ramp("R", 2, 0, 2, ClipWrap::ClampForever)});
    EXPECT_EQ(a.state("R")->length(), 2);
    a.play("R");
    // One second at half speed is 0.5 s of clip time, and the ramp rises by 1 per second, hence x
    // = 0.5.
    a.state("R")->speed = 0.5f;
    frames(10);
    EXPECT_NEAR(x(a), 0.5f, 1e-4f);
}

TEST_F(AnimationFixture, QueuedPlayStartsWhenTheCurrentClipEnds) {
    Animation& a = animated({ramp("Fire", 0.5f, 0, 1), ramp("Reload", 1, 5, 6)});
    a.play("Fire");
    frames(1);
    a.playQueued("Reload");
    // Now at 0.4 s, one frame short of Fire's end, so Reload must still be waiting.
    frames(3);
    EXPECT_FALSE(a.isPlaying("Reload"));
    frames(1);  // Fire reaches its end at 0.5 s
    EXPECT_TRUE(a.isPlaying("Reload"));
    EXPECT_FALSE(a.isPlaying("Fire"));
    // Reload began at time 0 in the frame that ended Fire, so two more frames bring it to 0.2 s
    // and x to 5 + 0.2.
    frames(2);
    EXPECT_NEAR(x(a), 5.2f, 1e-4f);
}

TEST_F(AnimationFixture, QueuedAfterALoopWaitsForTheEndOfItsPassAndQueuedCrossFadeFades) {
    Animation& a = animated({ramp("Walk", 1, 0, 0, ClipWrap::Loop), ramp("Stop", 1, 1, 1, ClipWrap::ClampForever)});
    a.play("Walk");
    frames(3);
    a.crossFadeQueued("Stop", 0.2f);
    // Walk stands at 0.9 s. A loop never ends by itself, so the end of the current pass is what
    // releases the queue.
    frames(6);
    EXPECT_FALSE(a.isPlaying("Stop"));
    frames(1);  // Walk passes 1 s: the fade begins
    EXPECT_TRUE(a.isPlaying("Stop"));
    // The frame that starts the fade does not advance it: Stop is playing with weight 0, and the
    // 0.2 s fade takes the two frames after it.
    EXPECT_NEAR(weight(a, "Stop"), 0.0f, 1e-5f);
    frames(1);
    EXPECT_NEAR(weight(a, "Stop") + weight(a, "Walk"), 1.0f, 1e-5f);
    frames(1);
    EXPECT_FALSE(a.isPlaying("Walk"));

    // With nothing playing a queued clip starts at once.
    a.stop();
    a.playQueued("Walk");
    // Checked without stepping the world, so the start has to happen inside playQueued() itself.
    EXPECT_TRUE(a.isPlaying("Walk"));
}

// A script that starts a clip in its frame step: the pose shows it in that same frame.
class Starter : public Behaviour {
public:
    // Set by the test before the second frame, when onFrame() uses it.
    Animation* anim = nullptr;
    int frame = 0;
    void onFrame() override {
        if (++frame == 2) anim->play("Up");
    }
    static void describe(ClassBuilder<Starter>& c) { c.name("AnimationStarter").base<Behaviour>(); }
};

TEST_F(AnimationFixture, SamplesAfterTheFrameHandlersWithTheFramesScaledTime) {
    Animation& a = animated({ramp("Up", 1, 0, 1, ClipWrap::Loop, ClipProperty::PositionY)});
    a.object().addComponent<Starter>().anim = &a;
    frames(1);
    EXPECT_EQ(a.transform().localPosition().y, 0);
    // The handler calls play() in this frame and the clip is sampled afterwards with the same 0.1
    // s, giving y = 0.1. Sampling before the handlers would still show 0.
    frames(1);
    EXPECT_NEAR(a.transform().localPosition().y, 0.1f, 1e-5f);
    // With time scaled to 0 the clip stays where it is, and the pose is held, not reset.
    world.time().setScale(0);
    frames(3);
    EXPECT_NEAR(a.transform().localPosition().y, 0.1f, 1e-5f);
}

TEST_F(AnimationFixture, RotationAndScaleCurvesOfAChildAndAMissingChildLoggedOnce) {
    SceneObject& gun = world.createObject("Gun");
    world.createObject("Slide", &gun.transform());
    auto c = std::make_shared<AnimationClip>();
    c->name = "Kick";
    c->wrap = ClipWrap::Loop;
    c->curves.push_back({"Slide", ClipProperty::RotationY, Curve::linear(0, 0, 1, 90)});
    c->curves.push_back({"Slide", ClipProperty::ScaleZ, Curve::linear(0, 1, 1, 3)});
    // The object has no Barrel child. The two Slide curves must still work beside this one.
    c->curves.push_back({"Barrel/Tip", ClipProperty::PositionX, Curve::linear(0, 0, 1, 1)});
    c->finish();
    Animation& a = gun.addComponent<Animation>();
    a.addClip(c);
    a.play("Kick");
    // Half of the one-second clip: 45 of 90 degrees, and a scale midway between 1 and 3.
    frames(5);
    Transform& slide = *gun.transform().find("Slide");
    EXPECT_NEAR(slide.localEuler().y, 45, 1e-3f);
    EXPECT_NEAR(slide.localScale().z, 2, 1e-4f);
    int reports = 0;
    for (const LogEntry& e : world.log().entries())
        if (e.text.find("Barrel/Tip") != std::string::npos) ++reports;
    // The curve was due in all five frames, so a report per frame would count 5.
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimationFixture, ClipsInSceneDataPlayAutomatically) {
    // sceneRefusal() gives an empty string when the scene loads and the reason when it does not.
    // Asserting here keeps the lookup below from running on a scene that failed.
    ASSERT_EQ(test::sceneRefusal(world, R"({"objects": [{"name": "Lamp", "components": [{"type": "Animation",
        "fields": {"clip": {"name": "Swing", "wrap": "loop", "curves": [
            {"path": "", "property": "rotation.z", "curve": [[0, 0], [2, 20]]}]},
          "clips": [{"name": "Still", "curves": []}]}}]}]})"),
              "");
    Animation& a = test::componentAt<Animation>(world, "Lamp");
    EXPECT_EQ(a.clipCount(), 2);
    EXPECT_EQ(a.state("Swing")->length(), 2);  // from the last key
    // No frame has been stepped and no play() called: loading alone starts the clip in "clip".
    EXPECT_TRUE(a.isPlaying("Swing"));
    // 0.5 s of 2 s is s = 0.25, where the easing gives 0.1875 - 0.03125 = 0.15625, and 0.15625 *
    // 20 degrees = 3.125.
    frames(5);
    // Keys without tangents ease in and out: 3s² - 2s³ of the way at s = 0.25.
    EXPECT_NEAR(a.transform().localEuler().z, 3.125f, 1e-3f);

    EXPECT_THAT(test::sceneRefusal(world, R"({"objects": [{"name": "Lamp", "components": [{"type": "Animation",
        "fields": {"clip": {"name": "Swing", "curves": [{"property": "colour.r", "curve": []}]}}}]}]})"),
                HasSubstr("colour.r"));
}

TEST_F(AnimationFixture, ClipFilesAreReadByNameAndBadOnesNamed) {
    const test::TempDir root("anim-clips");
    std::filesystem::create_directories(root / "assets/anim");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a scene reads it.
    std::ofstream(root / "assets/anim/Bob.json") << R"({"name": "Bob", "wrap": "pingPong",
        "curves": [{"path": "", "property": "position.y", "curve": [[0, 0], [1, 0.5]]}]})";
    std::ofstream(root / "assets/anim/Broken.json") << R"({"name": "Broken", "wrap": "sideways"})";
    // Must come before the scenes load, since clip names are looked up under this root.
    world.scenes().setContentRoot(root.string());

    ASSERT_EQ(test::sceneRefusal(world, R"({"objects": [{"name": "Head", "components": [{"type": "Animation",
        "fields": {"clip": "Bob"}}]}]})"),
              "");
    Animation& a = test::componentAt<Animation>(world, "Head");
    EXPECT_EQ(a.state("Bob")->effectiveWrap(), ClipWrap::PingPong);
    // 1.5 s into a one-second ping-pong clip is 0.5 s on the way back. Easing gives exactly half
    // there, so y is half of 0.5.
    frames(15);
    EXPECT_NEAR(a.transform().localPosition().y, 0.25f, 1e-4f);

    // The refusal has to name both the file and the field, so that a bad clip can be found from
    // the message alone.
    EXPECT_THAT(test::sceneRefusal(world, R"({"objects": [{"name": "Head", "components": [{"type": "Animation",
        "fields": {"clip": "Broken"}}]}]})"),
                HasSubstr("assets/anim/Broken.json: field \"wrap\""));
    EXPECT_THAT(test::sceneRefusal(world, R"({"objects": [{"name": "Head", "components": [{"type": "Animation",
        "fields": {"clip": "Nowhere"}}]}]})"),
                HasSubstr("Nowhere.json: cannot be read"));
}

}  // namespace
}  // namespace shadeon
