#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "horror/FlickerStep.h"
#include "render/Light.h"
#include "ui/UiSlider.h"

namespace shadeon::game {

// The battery hand light. Every frame: every 120 s of game time the battery loses 33 of its
// gauge (while the gauge is above 0) and the light 0.3 of its power (while that is above 0.4);
// while `power` is active in the scene the battery is full again; every 180 s the battery pickup
// `Battery` comes on; then the flicker step of the hand light on its own light and object, so a
// full battery never flickers and each drain dims the light and lets smaller deviations through.
class flash2 : public shadeon::Behaviour, public FlickerState {
public:
    shadeon::Ref<shadeon::UiSlider> SliderPW;
    // The battery gauge's value, 100 when full.
    float CurrentPW = 100;
    shadeon::Ref<shadeon::SceneObject> power;
    shadeon::Ref<shadeon::SceneObject> Battery;

    void onCreate() override;
    void onFrame() override;

    float baseIntensity() const { return baseIntensity_; }
    // [Unit: s] to the next drain and to the next pickup.
    float timeToDrain() const { return PWtime; }
    float timeToPickup() const { return dianchitime; }

    static void describe(shadeon::ClassBuilder<flash2>& c) {
        c.name("flash2").base<shadeon::Behaviour>();
        c.field("SliderPW", &flash2::SliderPW).field("CurrentPW", &flash2::CurrentPW);
        c.field("power", &flash2::power).field("Battery", &flash2::Battery);
        c.field("motionFactor", &flash2::motionFactor).field("batteryPower", &flash2::batteryPower);
    }

private:
    shadeon::Ref<shadeon::Light> light_;
    float baseIntensity_ = 0;
    float PWtime = 120;
    float dianchitime = 180;
};

}  // namespace shadeon::game
