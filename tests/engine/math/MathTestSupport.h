#pragma once
// Printers and tolerance checks shared by the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "math/Math.h"

namespace shadeon {

inline void PrintTo(Vec2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vec3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Vec4 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quat q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Every component within tol.
inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b)
                                         << " (tolerance " << tol << ")";
}

// The same rotation, whatever the sign of the quaternions: |dot| within tol of 1.
inline ::testing::AssertionResult sameRotation(Quat a, Quat b, float tol = 1e-6f) {
    const float d = std::fabs(Quat::dot(a.normalized(), b.normalized()));
    if (d >= 1.0f - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b)
                                         << " (|dot| " << d << ")";
}

// Equal angles on the circle, within tol degrees.
inline ::testing::AssertionResult sameAngle(float a, float b, float tol = 1e-3f) {
    if (std::fabs(deltaAngle(a, b)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " degrees (tolerance " << tol << ")";
}

}  // namespace shadeon
