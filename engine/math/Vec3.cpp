#include "math/Vec3.h"

#include <algorithm>
#include <cmath>

#include "math/Scalar.h"

namespace shadeon {

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = d.length();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

float Vec3::angle(Vec3 a, Vec3 b) {
    if (a.lengthSquared() == 0.0f || b.lengthSquared() == 0.0f) return 0.0f;
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, unlike acos of the dot.
    return std::atan2(cross(a, b).length(), dot(a, b)) * kRad2Deg;
}

float Vec3::signedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    return angle(a, b) * sign(dot(axis, cross(a, b)));
}

Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
    const float lenSq = onNormal.lengthSquared();
    if (lenSq < 1e-10f) return zero();
    return onNormal * (dot(v, onNormal) / lenSq);
}

Vec3 Vec3::clampLength(Vec3 v, float maxLength) {
    const float lenSq = v.lengthSquared();
    if (lenSq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lenSq));
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Same spring as the scalar form, applied to the offset vector.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vec3 goal = target;
    const Vec3 change = Vec3::clampLength(current - target, maxSpeed * smoothTime);
    target = current - change;

    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = target + (change + temp) * decay;

    // Past the goal along the approach direction: land on it and stop.
    if (Vec3::dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = Vec3::zero();
    }
    return output;
}

}  // namespace shadeon
