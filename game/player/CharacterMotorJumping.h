#pragma once
#include "core/ClassBuilder.h"
#include "math/Vec3.h"

namespace shadeon::game {

// Jump settings and the state of the jump in progress.
struct CharacterMotorJumping {
    bool enabled = true;
    float baseHeight = 1;       // [Unit: m] height of a jump whose input is released at once
    float extraHeight = 4.1f;   // [Unit: m] further height from holding the input for the whole extra window
    float perpAmount = 0;       // [Limit: 0..1] tilt of the jump from straight up towards the ground normal
    float steepPerpAmount = 0.5f;  // [Limit: 0..1] the same on ground steeper than the slope limit
    bool jumping = false;            // a jump is in progress (cleared on landing)
    bool holdingJumpButton = false;  // the input has been held since the jump began
    float lastStartTime = 0;         // [Unit: s] game time at which the current jump began
    float lastButtonDownTime = -100; // [Unit: s] game time of the last press; -100: no pending press
    shadeon::Vec3 jumpDir{0, 1, 0};  // direction of the current jump

    static void describe(shadeon::RecordBuilder<CharacterMotorJumping>& r) {
        r.field("enabled", &CharacterMotorJumping::enabled).field("baseHeight", &CharacterMotorJumping::baseHeight);
        r.field("extraHeight", &CharacterMotorJumping::extraHeight).field("perpAmount", &CharacterMotorJumping::perpAmount);
        r.field("steepPerpAmount", &CharacterMotorJumping::steepPerpAmount).field("jumping", &CharacterMotorJumping::jumping);
        r.field("holdingJumpButton", &CharacterMotorJumping::holdingJumpButton);
        r.field("lastStartTime", &CharacterMotorJumping::lastStartTime);
        r.field("lastButtonDownTime", &CharacterMotorJumping::lastButtonDownTime);
        r.field("jumpDir", &CharacterMotorJumping::jumpDir);
    }
};

}  // namespace shadeon::game
