// FadeInOut and FadeInOutText: the scene-start fade to clear, the fade to black, and text fades.
#include "FxFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/FadeInOut.h"
#include "horror/FadeInOutText.h"
#include "ui/UiRawImage.h"
#include "ui/UiText.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

using shadeon::Color;

class FadesTest : public FxTest {
protected:
    FadeInOut& fader(Color start) {
        SceneObject& o = world.createObject("Fade");
        image = &o.addComponent<shadeon::UiRawImage>();
        image->setColor(start);
        return o.addComponent<FadeInOut>();
    }
    shadeon::UiRawImage* image = nullptr;
};

TEST_F(FadesTest, SceneStartFadesToExactlyClearAndSwitchesTheImageOff) {
    struct Case {
        const char* what;
        Color start;
        float scale;
        int framesBeforeOff;  // -1: never within the run
    };
    // At 60 fps each frame keeps 1 - 1.5/60 = 0.975 of the colour: 0.975^119 < 0.05 < 0.975^118.
    const Case cases[] = {
        {"opaque black", Color::black(), 1, 119},
        {"opaque white", Color::white(), 1, 119},
        {"already faint", {0, 0, 0, 0.04f}, 1, 1},
        {"game time stopped", Color::black(), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.time().setScale(c.scale);
        FadeInOut& f = fader(c.start);
        const int run = c.framesBeforeOff < 0 ? 200 : c.framesBeforeOff - 1;
        frames(run, 1.0 / 60);
        if (c.framesBeforeOff < 0) {
            EXPECT_EQ(image->color(), c.start);
        } else if (run > 0) {
            EXPECT_TRUE(image->enabled());
            EXPECT_GE(image->color().a, 0.05f);
        }
        if (c.framesBeforeOff >= 0) {
            frames(1, 1.0 / 60);
            EXPECT_FALSE(image->enabled());
            EXPECT_FALSE(f.sceneStarting);
            const Color col = image->color();
            EXPECT_TRUE(col.r == 0 && col.g == 0 && col.b == 0 && col.a == 0) << "exactly clear";
            frames(5, 1.0 / 60);  // done: nothing moves the colour any more
            EXPECT_EQ(image->color(), Color::clear());
        } else {
            EXPECT_TRUE(f.sceneStarting);
            EXPECT_TRUE(image->enabled());
        }
        world.destroyNow(f.object());
        world.time().setScale(1);
    }
}

TEST_F(FadesTest, EndSceneEnablesTheImageAndStepsTowardsBlackOncePerCall) {
    FadeInOut& f = fader(Color::clear());
    frames(1, 1.0 / 60);
    ASSERT_FALSE(image->enabled());
    frames(3, 1.0 / 60);  // EndScene is only a step when called; the fade is over
    EXPECT_EQ(image->color(), Color::clear());
    f.EndScene();  // called inside a frame, as a caller would
    EXPECT_TRUE(image->enabled());
    // One step: the frame time of the last frame, 1/60 s, times 1.5.
    EXPECT_NEAR(image->color().a, 0.025f, 1e-6f);
    for (int i = 0; i < 600; ++i) f.EndScene();
    EXPECT_NEAR(image->color().a, 1, 1e-5f);
    EXPECT_EQ(image->color().r, 0);
    EXPECT_FALSE(f.sceneStarting) << "EndScene does not restart the fade to clear";
}

class TextFadesTest : public FxTest {
protected:
    FadeInOutText& fades(float timeMultiplier) {
        SceneObject& o = world.createObject("Caption");
        text = &o.addComponent<shadeon::UiText>();
        text->setColor({0.2f, 0.4f, 0.6f, 0.5f});
        FadeInOutText& f = o.addComponent<FadeInOutText>();
        f.textToUse = text;
        f.timeMultiplier = timeMultiplier;
        return f;
    }
    float alpha() const { return text->color().a; }
    shadeon::UiText* text = nullptr;
};

TEST_F(TextFadesTest, FadesRunFromTheirStartValueToPastTheEndAtTheirSpeed) {
    struct Case {
        const char* what;
        bool in;
        float speed;       // as passed
        float perSecond;   // as used: timeMultiplier 2 for 0 and below
    };
    const Case cases[] = {
        {"in at 4", true, 4, 4}, {"in at 0 uses the multiplier", true, 0, 2},
        {"out at -1 uses the multiplier", false, -1, 2}, {"out at 8", false, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FadeInOutText& f = fades(2);
        frames(1, 1.0 / 64);  // the first frame has passed: the frame time is 1/64 s
        if (c.in)
            f.FadeInText(c.speed);
        else
            f.FadeOutText(c.speed);
        // The reset and the first step in the same frame.
        const float step = c.perSecond / 64;
        EXPECT_FLOAT_EQ(alpha(), c.in ? step : 1 - step);
        const int steps = static_cast<int>(64 / c.perSecond);  // steps to reach the end exactly
        frames(steps - 1, 1.0 / 64);
        EXPECT_FLOAT_EQ(alpha(), c.in ? 1 : 0);
        frames(3, 1.0 / 64);  // the routine has ended: no further steps
        EXPECT_FLOAT_EQ(alpha(), c.in ? 1 : 0);
        const Color col = text->color();
        EXPECT_FLOAT_EQ(col.r, 0.2f);
        EXPECT_FLOAT_EQ(col.b, 0.6f);
        world.destroyNow(f.object());
    }
}

TEST_F(TextFadesTest, TheLastStepMayOvershootAndConcurrentFadesEachRunToTheirEnd) {
    FadeInOutText& f = fades(3);  // 3/64 per frame: 22 steps pass 1
    frames(1, 1.0 / 64);
    f.FadeInText(0);
    frames(21, 1.0 / 64);
    EXPECT_GT(alpha(), 1) << "not clamped";
    EXPECT_LT(alpha(), 1 + 3.0f / 64);
    frames(1, 1.0 / 64);  // the fade sees its end and stops
    EXPECT_GT(alpha(), 1);

    // A fade out started while a fade in runs: both keep stepping the same alpha.
    f.FadeInText(1);  // 1/64 per frame
    frames(10, 1.0 / 64);
    f.FadeOutText(2);  // 2/64 per frame, from 1; the fade in adds 1/64 per frame meanwhile
    EXPECT_FLOAT_EQ(alpha(), 1 - 2.0f / 64);
    frames(1, 1.0 / 64);
    EXPECT_FLOAT_EQ(alpha(), 1 - 3.0f / 64);
}

TEST_F(TextFadesTest, FadeOnStartUsesTheOwnTextWhenAsked) {
    SceneObject& o = world.createObject("Caption");
    text = &o.addComponent<shadeon::UiText>();
    FadeInOutText& f = o.addComponent<FadeInOutText>();
    f.useThisText = true;
    f.fadeOnStart = true;
    f.fadeIn = false;
    f.timeMultiplier = 16;  // a quarter per frame
    frames(1, 1.0 / 64);
    EXPECT_EQ(f.textToUse.get(), text);
    EXPECT_FLOAT_EQ(alpha(), 0.75f);
    frames(3, 1.0 / 64);
    EXPECT_FLOAT_EQ(alpha(), 0);

    // No text at all: a fade asks for nothing.
    FadeInOutText& none = make<FadeInOutText>("Empty");
    frames(1, 1.0 / 64);
    none.FadeInText(1);
    frames(2, 1.0 / 64);
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace horrortest
