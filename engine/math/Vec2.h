#pragma once

namespace shadeon {

// Two-component single-precision vector: screen and UI positions, sizes, stick input.
struct Vec2 {
    float x = 0, y = 0;

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 right() { return {1, 0}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Approximate: the difference has a squared length below 1e-10.
    constexpr bool operator==(Vec2 o) const { return (*this - o).lengthSquared() < 1e-10f; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const;
    // Unit vector in the same direction; zero for vectors shorter than 1e-5.
    Vec2 normalized() const;

    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    // a + (b - a) * t with t clamped to [0, 1].
    static Vec2 lerp(Vec2 a, Vec2 b, float t);
    static constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // current moved in a straight line towards target by at most maxDelta, landing on target when closer.
    static Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta);
    // Component-wise product.
    static constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vec2 min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vec2 max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    // Unsigned angle between a and b, in [0, 180]; 0 when either is zero. [Unit: degrees]
    static float angle(Vec2 a, Vec2 b);
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace shadeon
