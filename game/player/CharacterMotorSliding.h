#pragma once
#include "core/ClassBuilder.h"

namespace shadeon::game {

// Sliding down ground steeper than the controller's slope limit. The slide itself happens
// whenever the ground is too steep; `enabled` is read only by the motor's IsSliding() query.
struct CharacterMotorSliding {
    bool enabled = true;
    float slidingSpeed = 15;     // [Unit: m/s]
    float sidewaysControl = 1;   // weight of the input across the slide direction
    float speedControl = 0.4f;   // weight of the input along the slide direction

    static void describe(shadeon::RecordBuilder<CharacterMotorSliding>& r) {
        r.field("enabled", &CharacterMotorSliding::enabled).field("slidingSpeed", &CharacterMotorSliding::slidingSpeed);
        r.field("sidewaysControl", &CharacterMotorSliding::sidewaysControl);
        r.field("speedControl", &CharacterMotorSliding::speedControl);
    }
};

}  // namespace shadeon::game
