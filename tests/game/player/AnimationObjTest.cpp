// Animation objects: speed bands (lower bound exclusive, upper inclusive), "Idle" at exactly 0,
// speed that follows the input, named actions and their clip lengths, each play mode reaching the
// animation, the hub subscription, and the cache's animation look-up; modifier ids.
#include <gtest/gtest.h>

#include "anim/Animation.h"
#include "anim/AnimationSystem.h"
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "player/FPS_Events.h"
#include "player/O_AnimationObj.h"
#include "player/O_GeneralInfo.h"
#include "player/O_Modifier.h"

using namespace shadeon::game;

namespace {

using shadeon::Animation;
using shadeon::AnimationClip;
using shadeon::AnimationClipPtr;
using Mode = O_AnimationObj::PlayModes;

// Loop is the default wrap because a looping clip never runs out, so stepping the world cannot end
// it; named() asks for Once instead.
AnimationClipPtr clip(const char* name, float length, shadeon::ClipWrap wrap = shadeon::ClipWrap::Loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrap = wrap;
    return c;
}

// The event hub is class-wide state that outlives a test, so it is reset both before and after
// each one; a leftover subscription would point at an object already destroyed. Each test fills
// the lists, calls Init and only then sends input.
class AnimationObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        anim = &world.createObject("Gun").addComponent<Animation>();
    }
    void TearDown() override { shadeon::resetStaticState(); }

    // The entry and its clip share one name, so a test can ask the Animation about the clip by the
    // name it gave the entry. The band reads (lo, hi].
    O_AnimationObj::AnimationMovementObjs moving(const char* name, float lo, float hi, Mode mode = Mode::Play) {
        O_AnimationObj::AnimationMovementObjs e;
        e.name = name;
        e.minMaxSpeed = {lo, hi};
        e.animationComp = anim;
        e.clip = clip(name, 1);
        e.playMode = mode;
        return e;
    }
    // Here the name is also the key that InputName looks up. The length matters because InputName
    // returns it.
    O_AnimationObj::AnimationBasedOnName named(const char* name, float length, Mode mode = Mode::Play, float speed = 1) {
        O_AnimationObj::AnimationBasedOnName e;
        e.name = name;
        e.speed = speed;
        e.animationComp = anim;
        e.clip = clip(name, length, shadeon::ClipWrap::Once);
        e.playMode = mode;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }

    shadeon::World world;
    // Built from world, so it must be declared after it; members are destroyed in reverse order,
    // which takes the system down before the world it refers to.
    shadeon::AnimationSystem system{world};
    Animation* anim = nullptr;
    O_AnimationObj obj;
};

TEST_F(AnimationObjTest, SpeedBandsExcludeTheirLowerAndIncludeTheirUpperBound) {
    obj.animationsBasedOnMovement = {moving("Walk", 0, 0.5f)};
    obj.Init();
    struct Case {
        float speed;
        bool plays;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.5f, true}, Case{0, false}, Case{0.6f, false}}) {
        // Without this stop, Walk from the 0.3 case would still be playing: 0.5 would pass for
        // nothing and 0 would fail.
        anim->stop();
        obj.InputSpeed(c.speed);
        EXPECT_EQ(anim->isPlaying("Walk"), c.plays) << "speed " << c.speed;
    }
}

TEST_F(AnimationObjTest, ExactlyZeroPlaysIdleAfterTheBands) {
    obj.animationsBasedOnMovement = {moving("Walk", 0, 1), moving("Stand", -1, 0)};
    // Idle blends because it starts after Stand: with Mode::Play it would stop Stand, and the two
    // could not be seen playing together.
    obj.animationsBasedOnName = {named("Idle", 2, Mode::Blend), named("Fire", 0.25f)};
    obj.Init();
    obj.InputSpeed(0);
    EXPECT_FALSE(anim->isPlaying("Walk"));
    EXPECT_TRUE(anim->isPlaying("Stand"));  // its band (-1, 0] holds 0
    EXPECT_TRUE(anim->isPlaying("Idle"));
    anim->stop();
    // 0.001 lies in Walk's band (0, 1] and is not exactly 0, so Idle must stay silent.
    obj.InputSpeed(0.001f);
    EXPECT_FALSE(anim->isPlaying("Idle"));
}

TEST_F(AnimationObjTest, InputNameReturnsTheClipLengthOrZeroAndSetsTheRegisteredSpeed) {
    // Same name as the first entry but another clip and length, so both the returned value and the
    // playing clip tell which entry was used.
    auto second = named("Fire", 9);
    second.clip = clip("FireAgain", 9, shadeon::ClipWrap::Once);
    obj.animationsBasedOnName = {named("Fire", 0.25f, Mode::Play, 2), named("Reload", 1.5f), second};
    obj.Init();
    // Init alone has already put the entry's speed on the clip's state. The length returned below
    // is not divided by it: 0.25, not 0.125.
    EXPECT_EQ(anim->state("Fire")->speed, 2);
    EXPECT_FLOAT_EQ(obj.InputName("Reload"), 1.5f);
    EXPECT_TRUE(anim->isPlaying("Reload"));
    EXPECT_FLOAT_EQ(obj.InputName("Fire"), 0.25f);  // the first entry of that name
    EXPECT_FALSE(anim->isPlaying("FireAgain"));
    EXPECT_EQ(obj.InputName("fire"), 0);            // names compare exactly
    EXPECT_EQ(obj.InputName("MoveIn"), 0);
}

TEST_F(AnimationObjTest, SpeedEffectMakesTheClipFollowTheInputSpeed) {
    auto walk = moving("Walk", 0, 2);
    // Set before walk is copied into the list; a later change to walk would not reach obj.
    walk.speedEffect = true;
    obj.animationsBasedOnMovement = {walk, moving("Run", 2, 5)};
    obj.Init();
    // 0.5 lies in (0, 2] only. Walk takes it as its speed, while Run, outside its band and without
    // speedEffect, stays at 1.
    obj.InputSpeed(0.5f);
    EXPECT_EQ(anim->state("Walk")->speed, 0.5f);
    EXPECT_EQ(anim->state("Run")->speed, 1);
}

TEST_F(AnimationObjTest, EachPlayModeReachesTheAnimationAsItsAction) {
    struct Case {
        Mode mode;
        // CrossFade takes this as the fade time, Blend as the target weight.
        float blendSpeed;
        bool playingAtOnce;  // the action's clip plays right after the call
        bool othersPlaying;  // the clip that was playing still plays after 0.1 s
        float weightAfter;   // the action's weight after 0.1 s
    };
    // After 0.1 s the cross-fade has done 0.1 / 0.2 = 0.5 of its way, and the blend 0.6 * 0.1 /
    // 0.3 = 0.2. The queued modes wait for Loop, which never ends, so their weight stays 0.
    const Case cases[] = {
        {Mode::Play, 0.1f, true, false, 1},
        {Mode::CrossFade, 0.2f, true, true, 0.5f},
        {Mode::Blend, 0.6f, true, true, 0.2f},  // toward 0.6 over 0.3 s
        {Mode::CrossFadeQueued, 0.2f, false, true, 0},
        {Mode::PlayQueued, 0.1f, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        shadeon::resetStaticState();
        O_AnimationObj o;
        auto action = named("Act", 1, c.mode);
        action.blendSpeed = c.blendSpeed;
        o.animationsBasedOnName = {action};
        anim->addClip(clip("Loop", 2));
        o.Init();
        // The cases share one Animation, so whatever the previous case left playing must go before
        // Loop starts.
        anim->stop();
        anim->play("Loop");
        o.InputName("Act");
        // Checked before any time passes, which is what separates the immediate modes from the
        // queued ones.
        EXPECT_EQ(anim->isPlaying("Act"), c.playingAtOnce);
        frames(1);
        EXPECT_EQ(anim->isPlaying("Loop"), c.othersPlaying);
        EXPECT_NEAR(anim->state("Act")->weight, c.weightAfter, 1e-5f);
    }
}

TEST_F(AnimationObjTest, EnabledItFollowsTheHubsInputSpeed) {
    struct Mover {
        void onMove(shadeon::Vec3) {}
    } mover;
    // A movement raise goes on to the speed event only if somebody takes the vector, so this empty
    // handler is needed for Walk to hear anything.
    FPS_Events::OnInputMovementVector.add(&mover, &Mover::onMove);
    // The band holds the length 0.5 but neither component, 0.3 or 0.4, nor their sum 0.7, so only
    // the true length can start Walk.
    obj.animationsBasedOnMovement = {moving("Walk", 0.4f, 0.6f)};
    obj.Init();
    obj.Enable();
    FPS_Events::InputMovementVector({0.3f, 0, 0.4f});  // length 0.5
    EXPECT_TRUE(anim->isPlaying("Walk"));
    obj.Disable();
    anim->stop();
    // The mover is still subscribed, so the speed is raised again; only Disable can explain that
    // Walk stays still.
    FPS_Events::InputMovementVector({0.3f, 0, 0.4f});
    EXPECT_FALSE(anim->isPlaying("Walk"));
}

TEST_F(AnimationObjTest, GeneralInfoFindsTheAnimationAndModifiersTakeTheMakersId) {
    shadeon::SceneObject& gun = anim->object();
    // Added to the same object as the Animation, which is how O_GeneralInfo finds it; the bare
    // object has none and yields null.
    shadeon::Behaviour& mono = gun.addComponent<shadeon::Behaviour>();
    EXPECT_EQ(O_GeneralInfo(mono).anim.get(), anim);
    shadeon::Behaviour& bare = world.createObject("Bare").addComponent<shadeon::Behaviour>();
    EXPECT_EQ(O_GeneralInfo(bare).anim.get(), nullptr);

    O_CharContModifier a, b;
    a.Init(mono);
    b.Init(bare);
    EXPECT_NE(a.instanceId, b.instanceId);
    EXPECT_EQ(a.instanceId, engineInstanceId(mono));
    EXPECT_EQ(a.modType, O_Modifier::ModifierType::CameraMod);
}

}  // namespace
