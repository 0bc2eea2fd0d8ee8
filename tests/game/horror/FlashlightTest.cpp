// Flashlight and flash2: the flicker's bounds and suppression, the sway and tilt, the battery.
#include <cmath>

#include "FxFixture.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/Flashlight.h"
#include "horror/flash2.h"
#include "render/Light.h"
#include "ui/UiSlider.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Steps a lamp with its light through simulated frames and compares the light's intensity, the
// lamp's pose and its battery values with numbers worked out in the tests. The helper lamp()
// builds the object and points `light` at its newest light, which the tests then read after
// frames() has advanced the world. The battery tests extend this with a gauge slider and two
// switchable objects. They count frames exactly, because their timers fire in the frame after the
// full wait.
class FlashlightTest : public FxTest {
protected:
    template <typename T>
    T& lamp(float intensity = 2) {
        SceneObject& o = world.createObject("Flashlight");
        light = &o.addComponent<shadeon::Light>();
        // Set before the script is added: the tests expect baseIntensity() to equal this value
        // before any frame has run.
        light->intensity = intensity;
        return o.addComponent<T>();
    }
    shadeon::Light* light = nullptr;
};

TEST_F(FlashlightTest, IntensityStaysWithinTheBatteryBounds) {
    struct Case {
        const char* what;
        float battery;
        float dim;        // the dimming factor
        float threshold;  // deviations below it are held back
    };
    // The thresholds are 0.45 times the battery, so 0.5 gives 0.225. A deviation is at most 0.4,
    // so a full battery's 0.45 can't be passed and the light stays steady.
    const Case cases[] = {
        {"full: never flickers", 1, 1, 0.45f},
        {"above full: flicker and dimming off", 1.5f, 1, 1e9f},
        {"weak", 0.5f, 0.5f, 0.225f},
        {"nearly empty: dimmed to the floor", 0.1f, 0.2f, 0.045f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flashlight& f = lamp<Flashlight>(2);
        f.batteryPower = c.battery;
        bool flickered = false;
        for (int i = 0; i < 3000; ++i) {  // 100 s at 30 fps: every phase wraps several times
            frames(1, 1.0 / 30);
            // Dividing by the dimming factor recovers the intensity before dimming, so one set of
            // bounds around 2 serves each case.
            const float chosen = light->intensity / c.dim;
            const float deviation = std::fabs(chosen - 2);
            ASSERT_LE(deviation, 0.4f + 1e-5f) << "frame " << i;
            // A deviation is either held back to zero or at least the threshold: at battery 0.5 it
            // is 0 or between 0.225 and 0.4.
            if (deviation > 1e-5f) {
                flickered = true;
                ASSERT_GE(deviation, c.threshold - 1e-5f) << "frame " << i;
            }
        }
        EXPECT_EQ(flickered, c.threshold < 0.4f);
        if (c.battery >= 1) {
            EXPECT_EQ(light->intensity, 2) << "exactly the design value";
        }
        // index3 runs downwards and may rest on either end of its range, while index1 stays
        // strictly below 360.
        EXPECT_GE(f.index3, -360);
        EXPECT_LE(f.index3, 0);
        EXPECT_GE(f.index1, 0);
        EXPECT_LT(f.index1, 360);
        world.destroyNow(f.object());
    }
}

TEST_F(FlashlightTest, TheTiltSettlesOverTheFirstSecond) {
    Flashlight& f = lamp<Flashlight>();
    EXPECT_EQ(f.motionFactor, 0.1f);
    EXPECT_EQ(f.baseIntensity(), 2);
    frames(1, 1.0 / 60);
    // The first frame's sway uses the start-up factor 0.1 with the phases just advanced.
    const float dt = 1.0f / 60;
    const float x = 1.2f * (std::sin(9 * dt) + std::sin(7 * dt)) * 0.05f * 0.1f;
    const float y = 0.9f * (std::sin(8 * dt) + std::sin(6 * dt)) * 0.05f * 0.1f;
    EXPECT_NEAR(f.transform().localPosition().x, x, 1e-7f);
    EXPECT_NEAR(f.transform().localPosition().y, y, 1e-7f);
    EXPECT_EQ(f.transform().localPosition().z, 0);
    EXPECT_NEAR(f.motionFactor, 0.1f + 2 * dt, 1e-6f);
    // Later frames climb by 0.5 per second (down 1.5, up 2).
    frames(29, 1.0 / 60);
    EXPECT_NEAR(f.motionFactor, 0.1f + 2 * dt + 29 * 0.5f * dt, 1e-5f);
    // Thirty more frames would take the factor from 0.375 to 0.625, so an exact 0.6 shows the cap.
    frames(30, 1.0 / 60);
    EXPECT_EQ(f.motionFactor, 0.6f);
    EXPECT_NEAR(f.transform().localEuler().x, 9, 1e-4f);
    frames(120, 1.0 / 60);
    EXPECT_EQ(f.motionFactor, 0.6f);
    EXPECT_NEAR(f.transform().localEuler().x, 9, 1e-4f);
}

TEST_F(FlashlightTest, StoppedTimeLeavesEveryPhaseAlone) {
    Flashlight& f = lamp<Flashlight>();
    f.batteryPower = 0.1f;
    frames(37, 1.0 / 30);
    // A copy of the state, so that the live phases can be compared with it later.
    const FlickerState before = f;
    world.time().setScale(0);
    frames(1, 1.0 / 30);  // shows the flicker of the phases as they were left
    const float intensity = light->intensity;
    EXPECT_EQ(intensity, flickerIntensity(before, 2));
    frames(10, 1.0 / 30);
    EXPECT_EQ(f.index1, before.index1);
    EXPECT_EQ(f.index2, before.index2);
    EXPECT_EQ(f.index3, before.index3);
    EXPECT_EQ(f.xindex1, before.xindex1);
    EXPECT_EQ(f.yindex2, before.yindex2);
    EXPECT_EQ(light->intensity, intensity);
}

class BatteryTest : public FlashlightTest {
protected:
    // The power and battery objects start switched off, so a refill or a pickup seen later comes
    // from the test's own steps or the timer.
    void SetUp() override {
        FlashlightTest::SetUp();
        lamp2 = &lamp<flash2>(2);
        SceneObject& gauge = world.createObject("Gauge");
        slider = &gauge.addComponent<shadeon::UiSlider>();
        // The range goes below zero because the last drain leaves the gauge at -32, which the
        // slider must show unclamped.
        slider->setMinValue(-100);
        slider->setMaxValue(100);
        slider->setValue(100);
        lamp2->SliderPW = slider;
        lamp2->power = object("Power", false);
        lamp2->Battery = object("Battery", false);
    }
    flash2* lamp2 = nullptr;
    shadeon::UiSlider* slider = nullptr;
};

TEST_F(BatteryTest, DrainsEvery120SecondsAndThePowerStopsJustBelowPointFour) {
    struct Drain {
        float gauge;
        float power;
    };
    // 480 frames of 0.25 s are exactly 120 s; the drain comes in the frame after, and so every
    // 481 frames.
    const float third = 1.0f - 0.3f - 0.3f;  // in single precision, just below 0.4
    // Each drain takes 33 from the gauge and 0.3 from the power. The power stops after two drains;
    // the gauge still drops from 1 to -32, then stays.
    const Drain drains[] = {{67, 0.7f}, {34, third}, {1, third}, {-32, third}, {-32, third}};
    frames(480);
    EXPECT_EQ(lamp2->CurrentPW, 100);
    EXPECT_EQ(light->intensity, 2) << "a full battery never flickers";
    int n = 0;
    for (const Drain& d : drains) {
        SCOPED_TRACE(++n);
        // Lands on the drain's own frame: 481, then 962, 1443 and so on.
        frames(1);
        EXPECT_EQ(lamp2->CurrentPW, d.gauge);
        EXPECT_EQ(slider->value(), d.gauge);
        EXPECT_EQ(lamp2->batteryPower, d.power);
        EXPECT_EQ(lamp2->timeToDrain(), 120);
        frames(480);  // the next wait starts after the drain's own frame
    }
    EXPECT_LT(third, 0.4f);
    // Dimmed to the weak battery's factor (and flickering past 0.18).
    const float chosen = light->intensity / third;
    EXPECT_LE(std::fabs(chosen - 2), 0.4f + 1e-5f);
}

TEST_F(BatteryTest, ThePowerObjectRefillsAndThePickupComesEvery180Seconds) {
    lamp2->batteryPower = 0.4f;
    lamp2->CurrentPW = 10;
    frames(1);
    EXPECT_EQ(lamp2->batteryPower, 0.4f);
    lamp2->power->setActive(true);
    frames(1);
    EXPECT_EQ(lamp2->batteryPower, 1);
    EXPECT_EQ(lamp2->CurrentPW, 100);
    lamp2->power->setActive(false);

    // 720 frames are 180 s; two have run.
    frames(718);
    EXPECT_FALSE(lamp2->Battery->activeSelf());
    // Frame 721, the first one past the full 180 seconds.
    frames(1);
    EXPECT_TRUE(lamp2->Battery->activeSelf());
    EXPECT_EQ(lamp2->timeToPickup(), 180);
    lamp2->Battery->setActive(false);  // picked up
    // The new wait began after frame 721, so the object is still off at frame 1441 and comes on at
    // 1442.
    frames(720);
    EXPECT_FALSE(lamp2->Battery->activeSelf());
    frames(1);
    EXPECT_TRUE(lamp2->Battery->activeSelf());
}

}  // namespace
}  // namespace horrortest
