#pragma once
#include <cfloat>
#include <concepts>

namespace shadeon {

// Scalar helpers on single-precision floats. Angles are in degrees unless a name says otherwise.

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Machine epsilon of float; the absolute floor of approximately().
inline constexpr float kEpsilon = FLT_EPSILON;

// v limited to [lo, hi]. [Limit: lo <= hi]
constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Whole numbers stay whole; a mix such as clamp(floatValue, 0, 1) uses the float form.
template <std::integral T>
constexpr T clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

// a + (b - a) * t with t clamped to [0, 1].
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b as a fraction in [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

// 1 for f >= 0 (including +0 and -0), otherwise -1.
constexpr float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// current moved towards target by at most maxDelta, landing exactly on target when closer.
// [Limit: maxDelta >= 0; a negative maxDelta moves away]
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if ((d < 0 ? -d : d) <= maxDelta) return target;
    return current + sign(d) * maxDelta;
}

// t wrapped into [0, length). [Limit: length > 0; returns 0 otherwise]
float repeat(float t, float length);
// t bouncing between 0 and length, in [0, length]. [Limit: length > 0]
float pingPong(float t, float length);
// Shortest signed difference target - current, in (-180, 180]. [Unit: degrees]
float deltaAngle(float current, float target);
// Like moveTowards, along the shorter arc; the result may lie outside [0, 360). [Unit: degrees]
float moveTowardsAngle(float current, float target, float maxDelta);
// Like lerp, along the shorter arc (t clamped). [Unit: degrees]
float lerpAngle(float a, float b, float t);
// Interpolates from `from` to `to` with Hermite easing 3t^2 - 2t^3 of t clamped to [0, 1].
float smoothStep(float from, float to, float t);
// |a - b| within a relative tolerance of 1e-6, with an absolute floor of 8 * kEpsilon near zero.
bool approximately(float a, float b);

// Critically damped spring towards target: moves current and updates velocity so that repeated
// calls settle on target in about smoothTime, never passing it. The change per call is limited to
// maxSpeed * smoothTime (pass INFINITY for no limit). velocity carries the state between calls.
// [Unit: smoothTime, deltaTime in s; velocity in units/s]
// [Limit: smoothTime clamped to >= 0.0001; maxSpeed >= 0; deltaTime >= 0]
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// smoothDamp on angles, along the shorter arc; the result follows current's winding. [Unit: degrees]
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace shadeon
