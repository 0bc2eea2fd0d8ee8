#include <cmath>

#include "MathTestSupport.h"
#include "math/Scalar.h"
#include "math/Vec3.h"

namespace shadeon {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SmoothDampTest, FollowsTheCriticallyDampedSpringFromRest) {
    // From rest the exact spring is x(t) = target + (x0 - target)(1 + wt) e^(-wt), w = 2 / smoothTime;
    // the stepped approximation must stay on it for any frame rate.
    const float smoothTime = 0.3f;
    const float w = 2.0f / smoothTime;
    for (float dt : {1.0f / 120.0f, 1.0f / 30.0f}) {
        float x = 0, v = 0;
        for (int i = 1; i * dt <= 1.0f; ++i) {
            x = smoothDamp(x, 10, v, smoothTime, INFINITY, dt);
            const float t = i * dt;
            const float exact = 10 - 10 * (1 + w * t) * std::exp(-w * t);
            ASSERT_NEAR(x, exact, 0.05f) << "dt " << dt << " t " << t;
        }
    }
}

TEST(SmoothDampTest, ConvergesWithoutOvershootFromEitherSide) {
    for (float start : {0.0f, 20.0f}) {
        float x = start, v = 0, previous = start;
        for (int i = 0; i < 300; ++i) {
            x = smoothDamp(x, 10, v, 0.25f, INFINITY, kFrame);
            if (start < 10) {
                ASSERT_LE(x, 10.0f);
                ASSERT_GE(x, previous);
            } else {
                ASSERT_GE(x, 10.0f);
                ASSERT_LE(x, previous);
            }
            previous = x;
        }
        EXPECT_NEAR(x, 10, 1e-3f);
    }
    // A large step that would jump past the target lands on it and stops.
    float v = 0;
    float x = smoothDamp(9.99f, 10, v, 0.1f, INFINITY, 0.0f);
    EXPECT_FLOAT_EQ(x, 9.99f);  // no time passes: no movement
    v = 50;
    x = smoothDamp(9.99f, 10, v, 0.1f, INFINITY, kFrame);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(v, 0);
}

TEST(SmoothDampTest, RespectsMaxSpeed) {
    const float maxSpeed = 2;
    float x = 0, v = 0, fastest = 0;
    for (int i = 0; i < 600; ++i) {
        const float before = x;
        x = smoothDamp(x, 100, v, 0.5f, maxSpeed, kFrame);
        fastest = std::fmax(fastest, (x - before) / kFrame);
    }
    EXPECT_LE(fastest, maxSpeed * 1.001f);
    EXPECT_GT(fastest, maxSpeed * 0.95f);  // the limit binds, it is not just slow
    EXPECT_NEAR(x, 600 * kFrame * maxSpeed, 1.5f);
}

TEST(SmoothDampTest, ZeroSmoothTimeIsClampedNotDivided) {
    float v = 0;
    const float x = smoothDamp(0, 5, v, 0, INFINITY, kFrame);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(v));
    EXPECT_NEAR(x, 5, 1e-3f);
}

TEST(SmoothDampTest, AngleTakesTheShorterArc) {
    float a = 350, v = 0;
    for (int i = 0; i < 300; ++i) {
        a = smoothDampAngle(a, 10, v, 0.2f, INFINITY, kFrame);
        ASSERT_GE(a, 350.0f);  // goes up through 360, never down through 180
        ASSERT_LE(a, 370.0f);
    }
    EXPECT_TRUE(sameAngle(a, 10, 1e-2f));
}

TEST(SmoothDampTest, VectorConvergesWithoutOvershootAndRespectsMaxSpeed) {
    const Vec3 target{3, -4, 12};  // 13 m away
    Vec3 p, v;
    float fastest = 0;
    for (int i = 0; i < 600; ++i) {
        const Vec3 before = p;
        p = smoothDamp(p, target, v, 0.3f, 5, kFrame);
        fastest = std::fmax(fastest, Vec3::distance(p, before) / kFrame);
        // Stays on the segment from the start to the target: no overshoot, no sideways drift.
        ASSERT_TRUE(near(Vec3::cross(p, target), Vec3::zero(), 1e-3f));
        ASSERT_LE(Vec3::dot(p - target, target), 1e-4f);
    }
    EXPECT_LE(fastest, 5 * 1.001f);
    EXPECT_GT(fastest, 5 * 0.95f);
    EXPECT_TRUE(near(p, target, 1e-3f));

    // Arriving fast from close by: lands on the target and stops instead of passing it.
    Vec3 fast{50, 0, 0};
    const Vec3 landed = smoothDamp(Vec3(9.99f, 0, 0), Vec3(10, 0, 0), fast, 0.1f, INFINITY, kFrame);
    EXPECT_EQ(landed, Vec3(10, 0, 0));
    EXPECT_EQ(fast, Vec3::zero());
}

}  // namespace
}  // namespace shadeon
