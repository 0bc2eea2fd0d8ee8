/*
 * Counts down two independent timers, applies the battery's state, then hands the result to the
 * flicker step.
 */
#include "horror/flash2.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "horror/Switches.h"

namespace shadeon::game {

void flash2::onCreate() {
    light_ = object().getComponent<shadeon::Light>();
    baseIntensity_ = light_ ? light_->intensity : 0;
    motionFactor = 0.1f;
}

void flash2::onFrame() {
    const float dt = time().frameTime();
    PWtime -= dt;
    if (PWtime < 0) {
        if (CurrentPW > 0) {
            // From 100 the gauge passes 67, 34 and 1 to -32, where draining stops.
            CurrentPW -= 33;
            if (shadeon::UiSlider* slider = SliderPW) slider->setValue(CurrentPW);
            // Compared in double precision: 1 - 0.3 - 0.3 in floats lies just below 0.4, so the
            // power stops there after two drains.
            if (static_cast<double>(batteryPower) > 0.4) batteryPower -= 0.3f;
        }
        PWtime = 120;
    }
    // Comes after the drain, so an active power object overrides a drain in the same frame.
    if (horrorfx::activeInScene(power)) {
        batteryPower = 1;
        CurrentPW = 100;
    }
    dianchitime -= dt;
    if (dianchitime < 0) {
        horrorfx::switchOn({Battery});
        dianchitime = 180;
    }
    // Runs last so the flicker uses this frame's battery power.
    flickerStep(*this, light_, baseIntensity_, transform(), dt);
}

}  // namespace shadeon::game
