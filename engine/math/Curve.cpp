/*
 * Evaluates keyed curves and keeps their keys in time order. evaluate first folds a time outside
 * the key range back into it according to the wrap mode, then finds the surrounding pair of keys
 * by binary search and blends them with hermite. Both that search and addKey rely on sorted keys.
 */
#include "math/Curve.h"

#include <algorithm>
#include <cmath>

#include "math/Scalar.h"

namespace shadeon {
namespace {

bool earlier(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

float hermite(const CurveKey& k0, const CurveKey& k1, float time) {
    // Tested before the arithmetic, because at s = 0 an infinite tangent would be multiplied by
    // zero and give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // step
    // Never zero with sorted keys: evaluate picks k0.time <= time < k1.time.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

}  // namespace

Curve::Curve(std::initializer_list<CurveKey> list) : keys(list) { sortKeys(); }

void Curve::sortKeys() { std::stable_sort(keys.begin(), keys.end(), earlier); }

int Curve::addKey(CurveKey key) {
    // With key times 0, 1, 1, 2, a new key at time 1 gets index 3, so it is the one that holds
    // after the jump.
    const auto index = std::upper_bound(keys.begin(), keys.end(), key, earlier) - keys.begin();
    keys.insert(keys.begin() + index, key);
    return static_cast<int>(index);
}

float Curve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    const CurveKey& first = keys.front();
    const CurveKey& last = keys.back();
    if (keys.size() == 1 || std::isnan(time)) return first.value;

    const float length = last.time - first.time;
    const bool before = time < first.time;
    if (before || time > last.time) {
        const CurveWrap wrap = before ? preWrap : postWrap;
        // A range of zero length has no period to repeat, so it falls back to the end values.
        if (wrap == CurveWrap::Clamp || !(length > 0.0f)) return before ? first.value : last.value;
        const float offset = time - first.time;
        // With keys from 1 to 3 and time 4.5, the offset is 3.5 and the length 2: Loop continues
        // at 2.5, PingPong, on its backward pass, at 1.5.
        time = first.time + (wrap == CurveWrap::Loop ? repeat(offset, length) : pingPong(offset, length));
    }

    // First key after `time`; the segment ends there. At the last key's time there is none.
    const auto next = std::upper_bound(keys.begin(), keys.end(), CurveKey{time}, earlier);
    if (next == keys.end()) return last.value;
    // Keeps next - 1 below from pointing before the first key.
    if (next == keys.begin()) return first.value;
    return hermite(*(next - 1), *next, time);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; with slope 0 the two keys simply form a jump from v0 to
    // v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) { return Curve{{t0, v0, 0, 0}, {t1, v1, 0, 0}}; }

Curve Curve::constant(float t0, float t1, float v) { return Curve{{t0, v, 0, 0}, {t1, v, 0, 0}}; }

}  // namespace shadeon
