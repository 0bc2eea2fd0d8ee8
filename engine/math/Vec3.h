#pragma once
#include <cassert>
#include <cmath>

#include "math/Vec2.h"

namespace shadeon {

// Three-component single-precision vector in the engine's left-handed space:
// x right, y up, z forward. [Unit: m for positions]
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // (v.x, v.y, 0).
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    // Component by index: 0 x, 1 y, 2 z. [Limit: 0..2]
    constexpr float& operator[](int i) { assert(i >= 0 && i < 3); return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { assert(i >= 0 && i < 3); return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Approximate: the difference has a squared length below 1e-10.
    constexpr bool operator==(Vec3 o) const { return (*this - o).lengthSquared() < 1e-10f; }
    constexpr bool operator!=(Vec3 o) const { return !(*this == o); }

    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    // Unit vector in the same direction; zero for vectors shorter than 1e-5. Inline: rays and
    // moves normalise in hot loops.
    Vec3 normalized() const {
        const float len = length();
        if (len < 1e-5f) return {};
        const float inv = 1.0f / len;
        return {x * inv, y * inv, z * inv};
    }

    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Standard component formula; in this left-handed space cross(right, up) == forward.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    // a + (b - a) * t with t clamped to [0, 1].
    static Vec3 lerp(Vec3 a, Vec3 b, float t);
    static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // current moved in a straight line towards target by at most maxDelta, landing on target when closer.
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
    // Component-wise product.
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 min(Vec3 a, Vec3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vec3 max(Vec3 a, Vec3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Unsigned angle between a and b, in [0, 180]; 0 when either is zero. [Unit: degrees]
    static float angle(Vec3 a, Vec3 b);
    // angle(a, b), positive when turning a to b is a positive rotation about axis (yaw from
    // forward to right about up is +90). [Unit: degrees] in [-180, 180]
    static float signedAngle(Vec3 a, Vec3 b, Vec3 axis);
    // Component of v along onNormal (any length); zero when onNormal is (nearly) zero.
    static Vec3 project(Vec3 v, Vec3 onNormal);
    // v with its component along planeNormal removed.
    static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
    // dir mirrored on the plane with the given normal. [Limit: normal of unit length]
    static constexpr Vec3 reflect(Vec3 dir, Vec3 normal) { return dir - normal * (2.0f * dot(dir, normal)); }
    // v shortened to maxLength if longer. [Limit: maxLength >= 0]
    static Vec3 clampLength(Vec3 v, float maxLength);
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Critically damped spring on vectors: smoothDamp of Scalar.h with the change limited in length
// to maxSpeed * smoothTime, and no passing of target along the approach direction.
// [Unit: smoothTime, deltaTime in s; velocity in units/s] [Limit: smoothTime clamped to >= 0.0001]
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace shadeon
