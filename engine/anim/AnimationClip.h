#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/FieldCodec.h"
#include "math/Curve.h"

namespace shadeon {

// The transform value a clip curve drives: one component of the local position, of the local
// Euler angles [Unit: degrees] or of the local scale.
enum class ClipProperty { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ };

// What a clip does when its time runs past its length. Default (on a playing clip) means "the
// clip's own mode".
enum class ClipWrap { Default, Once, Loop, PingPong, ClampForever };

}  // namespace shadeon

SHADEON_ENUM(shadeon::ClipProperty, "position.x", "position.y", "position.z", "rotation.x", "rotation.y",
             "rotation.z", "scale.x", "scale.y", "scale.z");
SHADEON_ENUM(shadeon::ClipWrap, "default", "once", "loop", "pingPong", "clampForever");

namespace shadeon {

// One keyed curve of a clip: `path` names the animated object below the animation's own object
// ("" is the object itself, "Arm/Hand" a descendant), `property` the value it drives.
struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    Curve curve;

    ClipCurve() = default;
    ClipCurve(std::string path_, ClipProperty property_, Curve curve_)
        : path(std::move(path_)), property(property_), curve(std::move(curve_)) {}

    // The curve's segments as cubics in s = (t - start) × invLength, made by
    // AnimationClip::finish() so that sampling does no search and little arithmetic.
    struct Segment {
        float start, end, invLength;
        float a, b, c, d;  // value = ((a s + b) s + c) s + d
    };
    std::vector<Segment> segments;

    static void describe(RecordBuilder<ClipCurve>& r) {
        r.field("path", &ClipCurve::path).field("property", &ClipCurve::property).field("curve", &ClipCurve::curve);
    }
};

// A named set of keyed curves over transform values. Immutable once loaded; shared by every
// animation that plays it.
struct AnimationClip {
    std::string name;
    // [Unit: s] 0 in data: the time of the last key of any curve.
    float length = 0;
    // Once, Loop, PingPong or ClampForever (Default reads as Once).
    ClipWrap wrap = ClipWrap::Once;
    std::vector<ClipCurve> curves;

    // Sorts the keys and makes the curves' segments; sets `length` from the keys when it is 0
    // or less and Default wrap to Once. Call it again after changing a clip's curves.
    void finish();

    static void describe(RecordBuilder<AnimationClip>& r) {
        r.field("name", &AnimationClip::name).field("length", &AnimationClip::length);
        r.field("wrap", &AnimationClip::wrap).field("curves", &AnimationClip::curves);
    }
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Reads a clip file (the JSON form of the clip record). Throws DataError naming the problem.
AnimationClipPtr loadAnimationClipFile(const std::string& path);

// In data a clip is written inline as its record
// ({"name": "Walk", "length": 1, "wrap": "loop", "curves": [{"path": "", "property":
// "position.y", "curve": [[0, 0], [0.5, 0.1], [1, 0]]}]}), as a name ("Walk") read from
// assets/anim/Walk.json under the content root, or as null for none. A name that has no file, or
// a file that is refused, is a data error naming the file.
template <>
struct Codec<std::shared_ptr<const AnimationClip>> : PlainCodec {
    static const char* name() { return "animation clip"; }
    static void read(std::shared_ptr<const AnimationClip>& v, const DataNode& n, ReadContext& ctx);
};

}  // namespace shadeon
