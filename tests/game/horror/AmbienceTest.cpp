// The ambience and set-up scripts: lightning, delayed objects, the periodic swap, the paired
// switch, the fixed pattern, the intro sequence, the pulse, the frame-rate and depth set-ups.
#include <algorithm>
#include <vector>

#include "FxFixture.h"
#include "audio/Audio.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/LEIYUTIAN.h"
#include "horror/LOUYUYIN.h"
#include "horror/RenderDepth.h"
#include "horror/daofuchuangkou.h"
#include "horror/daojiaoqifu.h"
#include "horror/ryrx.h"
#include "horror/xianzhen.h"
#include "horror/zhuanhuan.h"
#include "horror/zhuxian.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Adds nothing to FxTest but its own suite name. These tests step in quarter-second frames, and
// 0.25 is exact in binary, so 200 frames are exactly 50 s and the checks on either side of a
// deadline carry no rounding slack.
class AmbienceTest : public FxTest {};

// At exactly 50 s, after 1 + 199 frames, the flash is still off. It comes in frame 201, so the
// wait has to be passed and not just reached.
TEST_F(AmbienceTest, LightningFlashesForOneFrameFirstAfter50Seconds) {
    LEIYUTIAN& rain = make<LEIYUTIAN>("Rain");
    Ref<SceneObject> flash = object("Flash");
    rain.XIANGGUAN = flash;
    frames(1);
    EXPECT_FALSE(flash->activeSelf());
    frames(199);  // 50 s
    EXPECT_FALSE(flash->activeSelf());
    frames(1);
    EXPECT_TRUE(flash->activeSelf());
    // Each later wait is a whole number of seconds below 50; the flash lasts one frame unless it
    // is 0.
    int flashes = 0;
    for (int i = 0; i < 4000; ++i) {
        // Both values are read before the step. If the flash is lit here, the wait was drawn in
        // the frame just gone and nothing has been taken off it yet, which is why it must be
        // whole.
        const float wait = rain.timeLeft();
        const bool lit = flash->activeSelf();
        frames(1);
        if (lit) {
            ASSERT_EQ(wait, std::floor(wait));
            ASSERT_GE(wait, 0);
            ASSERT_LE(wait, 49);
            EXPECT_EQ(flash->activeSelf(), wait == 0);
        }
        flashes += flash->activeSelf();
    }
    // Holds for any seed. 4000 frames are 1000 s, and the longest wait, 49 s, takes 4 * 49 + 1 =
    // 197 frames from flash to flash, so at least 20 flashes fit.
    EXPECT_GE(flashes, 1000 / 50);
}

TEST_F(AmbienceTest, ALightningWaitOfZeroFlashesAgainInTheNextFrame) {
    uint64_t seed = 0;
    // Looks for a seed whose first draw from 0 to 49 is 0. The condition makes one draw per seed
    // and setSeed starts the sequence afresh, so the loop needs no body.
    for (shadeon::Random r(seed); r.rangeInt(0, 50) != 0; r.setSeed(++seed)) {
    }
    // The script must get the first draw after this line. Anything else drawing from the world's
    // generator before frame 201 would use up the 0.
    world.random().setSeed(seed);
    LEIYUTIAN& rain = make<LEIYUTIAN>("Rain");
    Ref<SceneObject> flash = object("Flash");
    rain.XIANGGUAN = flash;
    frames(201);
    ASSERT_TRUE(flash->activeSelf());
    EXPECT_EQ(rain.timeLeft(), 0);
    frames(1);
    EXPECT_TRUE(flash->activeSelf());
}

// Both scripts run on the same frames, so the counts below add up from the start of the test: 40,
// 41, 44, 240, 241, 242, 481 and 482.
TEST_F(AmbienceTest, TimedSwitchesFollowTheirClocks) {
    // LOUYUYIN: both off for 10 s, then on (switched off and on within each frame).
    LOUYUYIN& delayed = make<LOUYUYIN>("Delayed");
    delayed.OTH1 = object("Oth1");
    delayed.OTH2 = object("Oth2");
    // The off and on within one frame leave activeSelf true at the end of it, so only a count of
    // the enables can show that it happened.
    EnableCounter& counter = delayed.OTH1->addComponent<EnableCounter>();
    // daojiaoqifu: daofushezhi on, ghostmuou off, swapped for one frame every 60 s.
    daojiaoqifu& swap = make<daojiaoqifu>("Swap");
    // The pair starts the wrong way round, ghost on and talisman off, so the check at 60 s also
    // proves that the script sets the resting state itself.
    swap.ghostmuou = object("Ghost");
    swap.daofushezhi = object("Talisman", false);

    frames(40);  // 10 s
    EXPECT_FALSE(delayed.OTH1->activeSelf());
    EXPECT_FALSE(delayed.OTH2->activeSelf());
    frames(1);
    EXPECT_TRUE(delayed.OTH1->activeSelf());
    EXPECT_TRUE(delayed.OTH2->activeSelf());
    const int enables = counter.enables;
    frames(3);
    EXPECT_EQ(counter.enables, enables + 3);

    frames(196);  // 240 frames: 60 s
    EXPECT_FALSE(swap.ghostmuou->activeSelf());
    EXPECT_TRUE(swap.daofushezhi->activeSelf());
    frames(1);
    EXPECT_TRUE(swap.ghostmuou->activeSelf());
    EXPECT_FALSE(swap.daofushezhi->activeSelf());
    frames(1);
    EXPECT_FALSE(swap.ghostmuou->activeSelf());
    EXPECT_TRUE(swap.daofushezhi->activeSelf());
    // The first swap came in frame 241. This reaches frame 481, where the new 60 s are used up but
    // not yet passed; frame 482 swaps again.
    frames(239);
    EXPECT_FALSE(swap.ghostmuou->activeSelf());
    frames(1);  // the next swap 60 s after the last
    EXPECT_TRUE(swap.ghostmuou->activeSelf());
}

TEST_F(AmbienceTest, PairedSwitchReadsTheControlInTheScene) {
    struct Case {
        const char* what;
        bool ctrl, parent;
        bool before;  // both targets' state before
        bool shown, system;
    };
    // Each row ends with the first target on and the second off. What differs is the change
    // needed: from both off only the first has to move, from both on only the second.
    const Case cases[] = {
        {"control on: shows", true, true, false, true, false},
        {"control off: hides the other", false, true, true, true, false},
        {"control under an inactive parent counts as off", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        daofuchuangkou& pair = make<daofuchuangkou>("Pair");
        Ref<SceneObject> parent = object("Parent", c.parent);
        pair.ctrl = object("Ctrl", c.ctrl);
        // The control's own flag stays on under the inactive parent, so the third row fails if the
        // script reads that flag alone.
        pair.ctrl->transform().setParent(&parent->transform());
        pair.daofuxianshi = object("Shown", c.before);
        pair.daofuxitong = object("System", c.before);
        frames(1);
        EXPECT_EQ(pair.daofuxianshi->activeSelf(), c.shown);
        EXPECT_EQ(pair.daofuxitong->activeSelf(), c.system);
        // The world outlives the loop pass, so each case clears up after itself. The control is
        // not listed because it hangs under the parent, which is.
        for (SceneObject* o : {&pair.object(), parent.get(), pair.daofuxianshi.get(), pair.daofuxitong.get()})
            world.destroyNow(*o);
    }
}

TEST_F(AmbienceTest, FixedPatternHoldsTenObjects) {
    // Running from all on and from all off shows that the script writes both states. From one
    // start alone, objects already in the right state would prove nothing.
    for (bool before : {true, false}) {
        Component& s = script("zhuanhuan", "Pattern");
        auto objects = populate(s);
        for (auto& [name, o] : objects) o->setActive(before);
        frames(1);
        for (auto& [name, o] : objects) {
            const bool on = name == "mmmproject4" || name == "mmmproject7" || name == "mmmproject8" || name == "mmmproject10";
            EXPECT_EQ(o->activeSelf(), on) << name << (before ? " from on" : " from off");
        }
        world.destroyNow(s.object());
        for (auto& [name, o] : objects) world.destroyNow(*o);
    }
}

TEST_F(AmbienceTest, IntroHoldsThePlayViewsUntilItsSoundEnds) {
    shadeon::AudioSystem audio{world};
    const char* const playViews[] = {"gamePlayerui", "lightmain", "guang", "helpfirst", "flashing", "start"};
    const auto intro = [&](const std::string& name, bool withSound) {
        zhuxian& z = make<zhuxian>(name);
        Ref<SceneObject>* fields[] = {&z.gamePlayerui, &z.lightmain, &z.guang, &z.helpfirst, &z.flashing, &z.start};
        // The order here must match playViews and the views array in expect, because all three are
        // read by the same index. Index 5, start, is the one play view created off.
        for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = object(name + "/" + playViews[i], i == 5 ? false : true);
        z.startgamemain = object(name + "/startgamemain", false);
        if (withSound) {
            z.play = &world.createObject(name + "/Voice").addComponent<shadeon::AudioSource>();
            z.play->setClip(shadeon::makeSilentClip("intro", 1));
        }
        return &z;
    };
    const auto expect = [&](zhuxian& z, bool introShown) {
        EXPECT_EQ(z.startgamemain->activeSelf(), introShown);
        const SceneObject* views[] = {z.gamePlayerui, z.lightmain, z.guang, z.helpfirst, z.flashing, z.start};
        for (std::size_t i = 0; i < std::size(views); ++i) EXPECT_EQ(views[i]->activeSelf(), !introShown) << playViews[i];
    };
    zhuxian& voiced = *intro("Intro", true);
    frames(1);
    EXPECT_TRUE(voiced.play->isPlaying());
    expect(voiced, true);
    frames(3);  // within the 1 s sound
    expect(voiced, true);
    // Six frames in all, 1.5 s, which is past the end of the 1 s clip; the check before it stood
    // at four frames.
    frames(2);
    EXPECT_FALSE(voiced.play->isPlaying());
    expect(voiced, false);
    // Switches the intro view back on by hand. The next frame must undo it, which a script that
    // switched only once would not do.
    voiced.startgamemain->setActive(true);
    frames(1);  // held there in every later frame
    expect(voiced, false);

    // Without a sound the play views come at once.
    zhuxian& bare = *intro("Bare", false);
    frames(1);
    expect(bare, false);
}

TEST_F(AmbienceTest, PulseSwingsTheAlphaBetweenItsBoundsKeepingTheColour) {
    SceneObject& sprite = world.createObject("Sprite");
    auto& renderer = sprite.addComponent<shadeon::MeshRenderer>();
    renderer.setSharedMaterial(shadeon::makeMaterial({{0.2f, 0.4f, 0.6f, 1}, "", "Sprite"}));
    ryrx& pulse = sprite.addComponent<ryrx>();
    // 0.05 per frame of 0.25 s: down from 0.5, held at exactly 0 where it turns, then up to 1 and
    // down again.
    std::vector<float> seen;
    // 60 frames are enough for both turns: the bottom comes at about index 9 and the top about 20
    // frames later.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        seen.push_back(pulse.alpha());
        const shadeon::Color c = renderer.material()->color;
        ASSERT_EQ(c.a, pulse.alpha());
        ASSERT_FLOAT_EQ(c.r, 0.2f);
        ASSERT_FLOAT_EQ(c.b, 0.6f);
    }
    EXPECT_NEAR(seen[0], 0.45f, 1e-6f);
    const auto bottom = std::find(seen.begin(), seen.end(), 0.0f);
    ASSERT_NE(bottom, seen.end()) << "clamped to exactly 0";
    // Ten steps of 0.05 lead from 0.5 to 0, which is index 9. Rounding can leave a tiny rest that
    // costs one more frame, hence the tolerance.
    EXPECT_NEAR(bottom - seen.begin(), 9, 1);
    EXPECT_NEAR(*(bottom + 1), 0.05f, 1e-5f) << "turned upwards";
    const auto top = std::find(seen.begin(), seen.end(), 1.0f);
    ASSERT_NE(top, seen.end()) << "clamped to exactly 1";
    EXPECT_NEAR(top - bottom, 20, 1);
    EXPECT_NEAR(*(top + 1), 0.95f, 1e-5f) << "turned downwards";
    frames(40);
    EXPECT_GE(pulse.alpha(), 0);
    EXPECT_LE(pulse.alpha(), 1);
    EXPECT_EQ(renderer.sharedMaterial()->color.a, pulse.alpha());
    EXPECT_NE(shadeon::makeMaterial()->color.a, 0.5f);  // the shared defaults are untouched

    ryrx& bare = make<ryrx>("NoSprite");  // no renderer: the alpha still moves
    frames(1);
    EXPECT_NEAR(bare.alpha(), 0.45f, 1e-6f);
}

TEST_F(AmbienceTest, SetUpScriptsSetTheFrameRateStepAndDepthTexture) {
    make<xianzhen>("FrameRate");
    frames(1);
    EXPECT_EQ(world.app().targetFrameRate(), 144);
    EXPECT_FLOAT_EQ(world.time().fixedStep(), 0.033f);

    SceneObject& eye = world.createObject("Eye");
    auto& camera = eye.addComponent<shadeon::Camera>();
    // The mode is checked with no frame in between, so it has to be set as the component is added,
    // and the camera must already be on the object.
    RenderDepth& depth = eye.addComponent<RenderDepth>();
    EXPECT_EQ(camera.depthTextureMode, shadeon::DepthTextureMode::DepthNormals);
    // Clears the mode by hand so that the last check can't pass on the old value: switching the
    // component off and on has to set it again.
    camera.depthTextureMode = shadeon::DepthTextureMode::None;
    depth.setEnabled(false);
    depth.setEnabled(true);
    EXPECT_EQ(camera.depthTextureMode, shadeon::DepthTextureMode::DepthNormals);
}

}  // namespace
}  // namespace horrortest
