/*
 * Supplies the easing of a rotation block and registers its fields for the editor. The easing maps
 * the progress of a move to the share of the turn covered, and the registration ties fields to the
 * rotation type or curve preset they belong to.
 */
#include "doors/RotationTimelineData.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "doors/DoorAttributes.h"
#include "math/Scalar.h"

namespace shadeon::game {

namespace {
// The attributes below take plain integers, so the enum values are converted once here.
constexpr int kSingle = static_cast<int>(RotationTimelineData::TypeOfRotation::SingleRotation);
constexpr int kLooped = static_cast<int>(RotationTimelineData::TypeOfRotation::LoopedRotation);
constexpr int kSwing = static_cast<int>(RotationTimelineData::TypeOfRotation::SwingRotation);
constexpr int kCustom = static_cast<int>(RotationTimelineData::RotationCurvePreset::Custom);
// The package computes its easing with this value of pi.
constexpr float kDoorPi = 3.1415927f;
}  // namespace

// Each built-in preset maps 0 to 0 and 1 to 1, within rounding. At 0.5 EaseIn gives about 0.29,
// EaseOut 0.71, both smooth steps 0.5 and Exponential 0.25. Nothing is clamped, so callers should
// keep `f` within 0..1; a custom curve sets its own end values.
float RotationTimelineData::ease(float f) const {
    switch (RotationCurve) {
        case RotationCurvePreset::Linear: return f;
        case RotationCurvePreset::EaseIn: return 1 - std::cos(f * kDoorPi / 2);
        case RotationCurvePreset::EaseOut: return std::sin(f * kDoorPi / 2);
        case RotationCurvePreset::Smoothstep:
        case RotationCurvePreset::Hermite: return f * f * (3 - 2 * f);
        case RotationCurvePreset::Smootherstep: return f * f * f * (f * (6 * f - 15) + 10);
        case RotationCurvePreset::Exponential: return f * f;
        default: return CustomCurve.evaluate(f);  // Custom and any value outside 1..7
    }
}

void RotationTimelineData::describe(shadeon::RecordBuilder<RotationTimelineData>& r) {
    using D = RotationTimelineData;
    r.field("RotationIndex", &D::RotationIndex);
    r.field("RotationType", &D::RotationType);
    // The numbers after "RotationType" are the types that use the field: swing here, single and
    // looped for the initial and final angle.
    r.field("InitialState", &D::InitialState).attribute(ConditionalEnumHideAttribute("RotationType", kSwing));
    r.field("InitialAngle", &D::InitialAngle).attribute(ConditionalEnumHideAttribute("RotationType", kSingle, kLooped));
    r.field("FinalAngle", &D::FinalAngle).attribute(ConditionalEnumHideAttribute("RotationType", kSingle, kLooped));
    r.field("FrontAngle", &D::FrontAngle).attribute(ConditionalEnumHideAttribute("RotationType", kSwing));
    r.field("MiddleAngle", &D::MiddleAngle).attribute(ConditionalEnumHideAttribute("RotationType", kSwing));
    r.field("BackAngle", &D::BackAngle).attribute(ConditionalEnumHideAttribute("RotationType", kSwing));
    r.field("Duration", &D::Duration);
    r.field("Speed", &D::Speed).attribute(StayPositiveAttribute());
    r.field("RotationCurve", &D::RotationCurve);
    r.field("CustomCurve", &D::CustomCurve).attribute(CurveAttribute("RotationCurve", kCustom, 0, 0, 1, 1));
    // Single rotations are not listed, as the repeat count belongs to looped and swing blocks.
    r.field("TimesMoveable", &D::TimesMoveable).attribute(ConditionalEnumHideAttribute("RotationType", kLooped, kSwing));
}

}  // namespace shadeon::game
