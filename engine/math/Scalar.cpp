#include "math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace shadeon {

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length);  // exact, sign of t
    if (r < 0.0f) r += length;
    // r + length can round up to length for tiny negative r; that point is 0 on the circle.
    return r >= length ? 0.0f : r;
}

float pingPong(float t, float length) {
    const float r = repeat(t, 2.0f * length);
    return length - std::fabs(r - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    return moveTowards(current, current + d, maxDelta);
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

bool approximately(float a, float b) {
    const float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * kEpsilon);
    return std::fabs(b - a) <= tol;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Game Programming Gems 4, 1.10: exp(-x) approximated by 1 / (1 + x + 0.48x^2 + 0.235x^3).
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;  // the (possibly nearer) point we actually chase this step

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never pass the real goal: land on it and stop.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

}  // namespace shadeon
