#pragma once
#include <initializer_list>
#include <vector>

namespace shadeon {

// One key of a Curve. Tangents are slopes [Unit: value per unit of time]; an infinite tangent on
// either side of a segment makes that segment a step.
struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// How a Curve continues before its first key (preWrap) and after its last key (postWrap).
enum class CurveWrap {
    Clamp,     // hold the end key's value
    Loop,      // repeat the key range
    PingPong,  // repeat the key range, every other pass backwards
};

// Float-to-float keyed curve (easing, falloff, speed factors): cubic Hermite segments between keys
// sorted by time. Between keys k0 and k1 with dt = k1.time - k0.time and s = (t - k0.time) / dt,
//   value = h00(s) k0.value + h10(s) k0.outTangent dt + h01(s) k1.value + h11(s) k1.inTangent dt.
// Two keys at the same time make a jump: the later one holds from that time on.
class Curve {
public:
    // Sorted by time; addKey() and the constructors keep the order. After writing keys directly,
    // call sortKeys().
    std::vector<CurveKey> keys;
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    Curve() = default;
    // Keys in any order; they are sorted by time (equal times keep their given order).
    Curve(std::initializer_list<CurveKey> list);

    // Value at `time`. 0 for no keys, the key's value for one key; outside the key range the wrap
    // modes apply (with all keys at one time, Clamp behaviour).
    float evaluate(float time) const;
    // Inserts after any keys with the same time; returns the new key's index.
    int addKey(CurveKey key);
    int size() const { return static_cast<int>(keys.size()); }
    void sortKeys();

    // Straight line from (t0, v0) to (t1, v1): both tangents are the slope.
    static Curve linear(float t0, float v0, float t1, float v1);
    // Smooth start and stop from (t0, v0) to (t1, v1): zero tangents, 3s^2 - 2s^3 in between.
    static Curve easeInOut(float t0, float v0, float t1, float v1);
    // Value v from t0 to t1.
    static Curve constant(float t0, float t1, float v);
};

}  // namespace shadeon
