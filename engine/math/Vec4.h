#pragma once
#include "math/Vec3.h"

namespace shadeon {

// Four-component single-precision vector: homogeneous points (w = 1) and directions (w = 0),
// matrix rows and columns, packed shader values.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }

    constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vec4& operator+=(Vec4 o) { return *this = *this + o; }
    constexpr Vec4& operator-=(Vec4 o) { return *this = *this - o; }
    constexpr Vec4& operator*=(float s) { return *this = *this * s; }
    constexpr Vec4& operator/=(float s) { return *this = *this / s; }
    // Approximate: the difference has a squared length below 1e-10.
    constexpr bool operator==(Vec4 o) const { return dot(*this - o, *this - o) < 1e-10f; }
    constexpr bool operator!=(Vec4 o) const { return !(*this == o); }

    static constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vec4 lerp(Vec4 a, Vec4 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
};

constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }

}  // namespace shadeon
