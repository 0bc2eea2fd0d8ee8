/*
 * Checks the three-component vector: the handedness of its cross product, the thresholds of
 * equality and normalisation, angles, projections, stepping and conversions. Vector equality is
 * tolerant, so cases that need more precision compare single components or use near() with an
 * explicit bound. The signed angle is also checked against Quat, because both must turn the same
 * way about an axis.
 */
#include <cmath>

#include "MathTestSupport.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {
namespace {

TEST(Vec3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vec3::cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(Vec3::cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(Vec3::cross(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(-3, 6, -3));
}

TEST(Vec3Test, EqualityAndNormalisationThresholds) {
    EXPECT_EQ(Vec3(1, 0, 0), Vec3(1 + 5e-6f, 0, 0));  // squared difference 2.5e-11
    EXPECT_NE(Vec3(1, 0, 0), Vec3(1 + 2e-5f, 0, 0));  // 4e-10
    EXPECT_TRUE(near(Vec3(3, 0, 4).normalized(), Vec3(0.6f, 0, 0.8f), 1e-7f));
    EXPECT_TRUE(near(Vec3(0, 2e-5f, 0).normalized(), Vec3::up(), 1e-6f));
    // Compared by component because == would accept the unnormalised input as zero too: its
    // squared difference is just 2.5e-11.
    const Vec3 tiny = Vec3(0, 5e-6f, 0).normalized();
    EXPECT_EQ(tiny.x, 0);
    EXPECT_EQ(tiny.y, 0);
    EXPECT_EQ(tiny.z, 0);
}

TEST(Vec3Test, AnglesAreAccurateAndSignedByAxis) {
    struct Case {
        Vec3 a, b;
        float expected;
    };
    const Case cases[] = {
        {Vec3::right(), Vec3::up(), 90},
        {Vec3::right(), Vec3::left(), 180},
        {Vec3(2, 0, 0), Vec3(5, 0, 5), 45},
        {Vec3::forward(), Vec3::forward(), 0},
        {Vec3::forward(), Vec3::zero(), 0},
        {Vec3(1, 0, 0), Vec3(1, 1e-4f, 0), 1e-4f * kRad2Deg},  // acos of the dot would read 0
    };
    // The tolerance is relative above 1 degree, 0.018 for 180, and stays at 1e-4 below. That is
    // still fine enough to tell the smallest angle, about 0.0057 degrees, from 0.
    for (const Case& c : cases)
        EXPECT_NEAR(Vec3::angle(c.a, c.b), c.expected, std::fmax(1e-4f, c.expected * 1e-4f));

    EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90, 1e-4f);
    EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90, 1e-4f);
    EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), Vec3::left(), Vec3::down()), 90, 1e-4f);
    // The sign agrees with the rotation convention: turning a by the signed angle gives b.
    const Vec3 a{1, 0, 2}, b{-3, 0, 1};
    // About -98 degrees here: the cross product has y = -7, against the axis, and the dot product
    // is -1. Rotation keeps length and a and b differ in theirs, so both are normalised before
    // comparing.
    const float s = Vec3::signedAngle(a, b, Vec3::up());
    EXPECT_TRUE(near(Quat::axisAngle(Vec3::up(), s) * a.normalized(), b.normalized()));
}

TEST(Vec3Test, ProjectionReflectionAndLengthClamp) {
    const Vec3 v{3, 4, 5};
    EXPECT_EQ(Vec3::project(v, Vec3(0, 10, 0)), Vec3(0, 4, 0));  // normal of any length
    // A zero axis has no direction to project on; the result is zero, not NaN.
    EXPECT_EQ(Vec3::project(v, Vec3::zero()), Vec3::zero());
    EXPECT_EQ(Vec3::projectOnPlane(v, Vec3(0, 0, -2)), Vec3(3, 4, 0));
    EXPECT_EQ(Vec3::reflect(Vec3(1, -1, 0), Vec3::up()), Vec3(1, 1, 0));
    EXPECT_EQ(Vec3::clampLength(v, 100), v);
    // v is about 7.07 long, so this limit shortens it, while the limit of 100 leaves it unchanged.
    EXPECT_NEAR(Vec3::clampLength(v, 2).length(), 2, 1e-6f);
    EXPECT_NEAR(Vec3::angle(Vec3::clampLength(v, 2), v), 0, 1e-3f);
}

TEST(Vec3Test, InterpolationAndStepping) {
    const Vec3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Vec3::lerp(a, b, 0.3f), Vec3(3, 0, 0));
    EXPECT_EQ(Vec3::lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vec3::lerpUnclamped(a, b, 1.5f), Vec3(15, 0, 0));
    // The distance is 5, so a step of 2 covers 0.4 of each component.
    EXPECT_EQ(Vec3::moveTowards(a, Vec3(3, 4, 0), 2), Vec3(1.2f, 1.6f, 0));
    const Vec3 landed = Vec3::moveTowards(Vec3(9.5f, 0, 0), b, 2);
    EXPECT_EQ(landed.x, 10);  // exactly on target, not past it
    EXPECT_EQ(Vec3::distance(a, Vec3(2, 3, 6)), 7);
    EXPECT_EQ(Vec3::scale(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(4, 10, 18));
    EXPECT_EQ(Vec3::min(Vec3(1, 5, 3), Vec3(4, 2, 6)), Vec3(1, 2, 3));
    EXPECT_EQ(Vec3::max(Vec3(1, 5, 3), Vec3(4, 2, 6)), Vec3(4, 5, 6));
}

TEST(Vec3Test, IndexingAndConversions) {
    Vec3 v{1, 2, 3};
    v[1] = 7;
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[2], 3);
    // Widening a Vec2 sets z to 0, and xy() drops z again.
    EXPECT_EQ(Vec3(Vec2{4, 5}), Vec3(4, 5, 0));
    EXPECT_EQ(v.xy(), (Vec2{1, 7}));
    EXPECT_EQ(2.0f * v - v / 0.5f, Vec3::zero());
}

}  // namespace
}  // namespace shadeon
