#include "math/Vec2.h"

#include <cmath>

#include "math/Scalar.h"

namespace shadeon {

float Vec2::length() const { return std::sqrt(lengthSquared()); }

Vec2 Vec2::normalized() const {
    const float len = length();
    return len < 1e-5f ? zero() : *this / len;
}

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec2 Vec2::moveTowards(Vec2 current, Vec2 target, float maxDelta) {
    const Vec2 d = target - current;
    const float dist = d.length();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

float Vec2::angle(Vec2 a, Vec2 b) {
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, unlike acos of the dot.
    const float cross = a.x * b.y - a.y * b.x;
    if (a.lengthSquared() == 0.0f || b.lengthSquared() == 0.0f) return 0.0f;
    return std::atan2(std::fabs(cross), dot(a, b)) * kRad2Deg;
}

}  // namespace shadeon
