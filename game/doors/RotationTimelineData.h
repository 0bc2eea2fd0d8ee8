#pragma once
#include <string>

#include "core/ClassBuilder.h"
#include "math/Curve.h"

namespace shadeon::game {

// One block of a door's rotation timeline: a kind of movement with its angles, speed and easing.
struct RotationTimelineData {
    enum class TypeOfRotation : int32_t { SingleRotation = 0, LoopedRotation = 1, SwingRotation = 2 };
    enum class InitialSwingState : int32_t { Front = 0, Middle = 1, Back = 2 };
    enum class RotationCurvePreset : int32_t {
        Custom = 0, Linear = 1, EaseIn = 2, EaseOut = 3, Smoothstep = 4, Smootherstep = 5, Exponential = 6, Hermite = 7
    };

    // A label for the designer; never read.
    std::string RotationIndex;
    TypeOfRotation RotationType = TypeOfRotation::SingleRotation;
    // Starting swing pose; only the first block's value is read, at start-up.
    InitialSwingState InitialState = InitialSwingState::Front;
    // Start and end angle of a single or looped move. [Unit: degrees]
    float InitialAngle = 0;
    float FinalAngle = 90;
    // The three swing poses. [Unit: degrees]
    float FrontAngle = 0;
    float MiddleAngle = 0;
    float BackAngle = 0;
    // Not read by any operation.
    float Duration = 0;
    // Moves per second: a move lasts 1 / Speed seconds. [Unit: 1/s] [Limit: > 0 for a timed move;
    // at or below 0 a move reaches its target in its first step]
    float Speed = 0;
    RotationCurvePreset RotationCurve = RotationCurvePreset::Custom;
    // Easing used by Custom (and by any preset value outside 1..7), evaluated on [0, 1].
    shadeon::Curve CustomCurve;
    // Moves after which the timeline advances to the next block; 0 never advances. A single
    // block's value is set to 1 when a move starts.
    int32_t TimesMoveable = 0;

    // The eased value of the move's progress f in [0, 1] by RotationCurve.
    float ease(float f) const;

    static void describe(shadeon::RecordBuilder<RotationTimelineData>& r);
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, RotationTimelineData::TypeOfRotation, "SingleRotation", "LoopedRotation", "SwingRotation");
SHADEON_ENUM_IN(shadeon::game, RotationTimelineData::InitialSwingState, "Front", "Middle", "Back");
SHADEON_ENUM_IN(shadeon::game, RotationTimelineData::RotationCurvePreset, "Custom", "Linear", "EaseIn", "EaseOut", "Smoothstep",
             "Smootherstep", "Exponential", "Hermite");
