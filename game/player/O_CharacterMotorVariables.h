#pragma once
#include "core/ClassBuilder.h"
#include "player/M_CharacterMotorSettings.h"

namespace shadeon::game {

// One freshly built set of the component motor's settings: the motor part of a
// character-controller modifier.
struct O_CharacterMotorVariables {
    KONGZHI::CharacterMotorMovement movement;
    KONGZHI::CharacterMotorJumping jumping;
    KONGZHI::CharacterMotorMovingPlatform platform;
    KONGZHI::CharacterMotorSliding sliding;
    KONGZHI::LadderControls ladder;
    KONGZHI::WaterControls water;

    static void describe(shadeon::RecordBuilder<O_CharacterMotorVariables>& r) {
        r.field("movement", &O_CharacterMotorVariables::movement).field("jumping", &O_CharacterMotorVariables::jumping);
        r.field("platform", &O_CharacterMotorVariables::platform).field("sliding", &O_CharacterMotorVariables::sliding);
        r.field("ladder", &O_CharacterMotorVariables::ladder).field("water", &O_CharacterMotorVariables::water);
    }
};

}  // namespace shadeon::game
