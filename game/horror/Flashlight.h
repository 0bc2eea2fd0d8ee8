#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Time.h"
#include "horror/FlickerStep.h"
#include "render/Light.h"

namespace shadeon::game {

// The player's hand light: every frame the flicker step on the light of its own object (taken,
// with its intensity as the design value, when the object is created).
class Flashlight : public shadeon::Behaviour, public FlickerState {
public:
    void onCreate() override;
    void onFrame() override { flickerStep(*this, light_, baseIntensity_, transform(), time().frameTime()); }

    float baseIntensity() const { return baseIntensity_; }

    static void describe(shadeon::ClassBuilder<Flashlight>& c) {
        c.name("Flashlight").base<shadeon::Behaviour>();
        c.field("motionFactor", &Flashlight::motionFactor).field("batteryPower", &Flashlight::batteryPower);
    }

private:
    shadeon::Ref<shadeon::Light> light_;
    float baseIntensity_ = 0;
};

}  // namespace shadeon::game
