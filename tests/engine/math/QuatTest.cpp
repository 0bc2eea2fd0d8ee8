/*
 * Pins down the quaternion conventions: +z is forward, angles are in degrees, and euler angles
 * roll about z, then pitch about x, then yaw about y. Tests build rotations from known angles and
 * check them by turning vectors or by building the same rotation another way. Two comparisons are
 * in use and are not interchangeable: == tells q from -q, while sameRotation treats them as equal.
 * Swapping one for the other changes what a test proves.
 */
#include <cmath>

#include "MathTestSupport.h"
#include "math/Quat.h"

namespace shadeon {
namespace {

// A quaternion holds half the angle, so its sign flips over a full turn: yaw(0) has w = 1, but
// yaw(360) has w = cos(180 degrees) = -1.
Quat yaw(float degrees) { return Quat::euler(0, degrees, 0); }

TEST(QuatTest, EulerAxesAndSigns) {
    struct Case {
        Vec3 euler, in, out;
    };
    // The last row uses a partial angle, which quarter turns cannot check: a pitch of 30 degrees
    // gives (0, -sin 30, cos 30).
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw turns +z towards +x
        {{0, 90, 0}, Vec3::right(), Vec3::back()},
        {{0, -90, 0}, Vec3::forward(), Vec3::left()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // positive pitch looks down
        {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
        {{90, 0, 0}, Vec3::up(), Vec3::forward()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},  // roll
        {{0, 0, 90}, Vec3::forward(), Vec3::forward()},
        {{30, 0, 0}, Vec3::forward(), Vec3(0, -0.5f, std::sqrt(3.0f) / 2)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(Quat::euler(c.euler) * c.in, c.out)) << "euler " << ::testing::PrintToString(c.euler);
}

TEST(QuatTest, EulerAppliesRollThenPitchThenYaw) {
    const Vec3 angles[] = {{30, 40, 50}, {-70, 200, 15}, {90, 45, 45}, {10, -20, 300}};
    const Vec3 v{0.3f, -0.5f, 0.8f};
    for (Vec3 e : angles) {
        // The rightmost factor acts first, so the roll about z stands last in the product.
        const Quat composed = Quat::axisAngle(Vec3::up(), e.y) * Quat::axisAngle(Vec3::right(), e.x) *
                              Quat::axisAngle(Vec3::forward(), e.z);
        const Quat q = Quat::euler(e);
        EXPECT_EQ(q, composed) << ::testing::PrintToString(e);  // same sign, not just same rotation
        const Vec3 stepwise = Quat::axisAngle(Vec3::up(), e.y) *
                              (Quat::axisAngle(Vec3::right(), e.x) * (Quat::axisAngle(Vec3::forward(), e.z) * v));
        EXPECT_TRUE(near(q * v, stepwise));
    }
    // The order matters: yaw * pitch is not pitch * yaw.
    EXPECT_FALSE(sameRotation(Quat::euler(30, 40, 0), Quat::euler(30, 0, 0) * Quat::euler(0, 40, 0)));
}

TEST(QuatTest, ProductComposesRotations) {
    const Quat a = Quat::euler(20, 70, -30), b = Quat::axisAngle(Vec3(1, 2, 3), 110);
    const Vec3 v{1, -2, 0.5f};
    EXPECT_TRUE(near((a * b) * v, a * (b * v)));
    // Yaws add up, keeping the sign of the summed angle.
    EXPECT_EQ(yaw(170) * yaw(20), yaw(190));
    EXPECT_EQ(yaw(-30) * yaw(30), Quat::identity());
}

TEST(QuatTest, EqualityUsesTheDotThreshold) {
    // The dot of two unit quaternions is the cosine of half the angle between them: cos(0.025
    // degrees) here and cos(0.15 degrees) on the next line. The threshold lies between the two.
    EXPECT_EQ(Quat::axisAngle(Vec3::up(), 0.05f), Quat::identity());  // dot 1 - 9.5e-8
    EXPECT_NE(Quat::axisAngle(Vec3::up(), 0.3f), Quat::identity());   // dot 1 - 3.4e-6
    // q and -q are one rotation but compare unequal; the game relies on that distinction.
    const Quat q = yaw(40);
    EXPECT_NE(q, (Quat{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_NE(yaw(360), Quat::identity());
    EXPECT_TRUE(sameRotation(yaw(360), Quat::identity()));
}

TEST(QuatTest, ToEulerReadsBackIntoTheCanonicalRange) {
    struct Case {
        Vec3 in, out;
    };
    // Angles read back from 0 up to but not including 360, so -10 becomes 350. At a pitch of 90
    // only yaw minus roll can be recovered, 30 - 20 = 10; at -90 it is yaw plus roll, 30 + 20 =
    // 50. The roll then reads 0 and the yaw carries the whole turn.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{30, 400, 0}, {30, 40, 0}},
        {{-30, -30, -30}, {330, 330, 330}},
        {{0, 180, 0}, {0, 180, 0}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch past vertical reads as yaw and roll of half a turn
        {{89.5f, 10, 20}, {89.5f, 10, 20}},
        {{90, 30, 0}, {90, 30, 0}},   // gimbal lock: z reads 0
        {{90, 30, 20}, {90, 10, 0}},  // looking straight down, roll and yaw turn about one axis
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 e = Quat::euler(c.in).toEuler();
        const std::string what = ::testing::PrintToString(c.in) + " read " + ::testing::PrintToString(e);
        // Comparing on the circle lets a reading just under 360 match an expected 0.
        EXPECT_TRUE(sameAngle(e.x, c.out.x, 2e-3f)) << what;
        EXPECT_TRUE(sameAngle(e.y, c.out.y, 2e-3f)) << what;
        EXPECT_TRUE(sameAngle(e.z, c.out.z, 2e-3f)) << what;
    }
}

TEST(QuatTest, ToEulerRoundTripsEveryOrientation) {
    // The x steps land exactly on 90 (-360 + 12 * 37.5), so the sweep includes gimbal lock.
    for (float x = -360; x <= 360; x += 37.5f)
        for (float y = -360; y <= 360; y += 41)
            for (float z = -360; z <= 360; z += 53) {
                const Quat q = Quat::euler(x, y, z);
                const Vec3 e = q.toEuler();
                // The upper end needs its own check: in float, a tiny negative angle plus 360
                // rounds to 360 itself, which is out of range.
                for (float a : {e.x, e.y, e.z}) ASSERT_TRUE(a >= 0 && a < 360) << a;
                // Rotations are compared, not angles, because different triples can name one
                // orientation: (120, 0, 0) reads back as (60, 180, 180).
                ASSERT_TRUE(sameRotation(Quat::euler(e), q, 1e-6f)) << x << " " << y << " " << z;
            }
}

TEST(QuatTest, LookRotation) {
    EXPECT_EQ(Quat::lookRotation(Vec3::forward()), Quat::identity());
    // A zero vector has no direction, so the result falls back to no rotation.
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3(5, 0, 0)), yaw(90)));
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3(0, -1, 1)), Quat::euler(45, 0, 0)));

    const Vec3 dirs[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.01f}};
    for (Vec3 d : dirs) {
        const Quat q = Quat::lookRotation(d);
        EXPECT_TRUE(near(q * Vec3::forward(), d.normalized())) << ::testing::PrintToString(d);
        const Vec3 up = q * Vec3::up();
        EXPECT_NEAR(Vec3::dot(up, d.normalized()), 0, 1e-5f);
        EXPECT_GT(up.y, 0);  // as close to world up as the forward allows
        EXPECT_NEAR((q * Vec3::right()).y, 0, 1e-5f);  // no roll
    }
    // A custom up rolls the view.
    const Quat rolled = Quat::lookRotation(Vec3::forward(), Vec3::right());
    EXPECT_TRUE(near(rolled * Vec3::up(), Vec3::right()));
    // Up parallel to forward still looks the right way, without NaN.
    EXPECT_TRUE(near(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up()));
    // World up and this direction are parallel, so their cross product is zero and gives no right
    // axis. Only the forward direction is checked, as the roll is arbitrary here.
    EXPECT_TRUE(near(Quat::lookRotation(Vec3(0, -3, 0)) * Vec3::forward(), Vec3::down()));
}

TEST(QuatTest, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vec3 from, to;
    };
    // Lengths must not matter, as in the pair of lengths 2 and 3. Opposite vectors have a zero
    // cross product and so no unique axis; any perpendicular one will do. The last pair is almost
    // opposite, where the cross product is tiny but not zero.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}},   {{2, 0, 0}, {0, 3, 0}},    {{1, 2, 3}, {-3, 1, 0.5f}},
        {{1, 1, 1}, {1, 1, 1}},   {{0, 0, 1}, {0, 0, -1}},   {{0, 1, 0}, {0, -4, 0}},
        {{1, 2, 3}, {-1, -2, -3}}, {{1, 0, 0}, {-1, 1e-4f, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = Quat::fromToRotation(c.from, c.to);
        EXPECT_NEAR(q.lengthSquared(), 1, 1e-6f);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized(), 2e-5f))
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
        EXPECT_NEAR(Quat::angle(Quat::identity(), q), Vec3::angle(c.from, c.to), 1e-2f);  // the shortest turn
    }
    EXPECT_TRUE(near(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::up(), Vec3::up()));  // a yaw
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(QuatTest, InverseUndoesTheRotation) {
    const Quat q = Quat::euler(25, -60, 110);
    const Vec3 v{1, 2, 3};
    EXPECT_EQ(q * q.inverse(), Quat::identity());
    EXPECT_TRUE(near(q.inverse() * (q * v), v));
    // This quaternion has length 3, so multiplying it by its bare conjugate would give w = 9 in
    // place of 1.
    const Quat scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_EQ(scaled.inverse() * scaled, Quat::identity());  // conjugate over |q|^2, not just conjugate
    EXPECT_EQ((Quat{0, 0, 0, 0}).normalized(), Quat::identity());
    EXPECT_EQ((Quat{0, 0, 2, 0}).normalized(), (Quat{0, 0, 1, 0}));
}

TEST(QuatTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quat::angle(yaw(30), yaw(100)), 70, 1e-3f);
    // The direct turn is 270 degrees, so the other way round is 360 - 270 = 90.
    EXPECT_NEAR(Quat::angle(yaw(0), yaw(270)), 90, 1e-3f);  // the shorter way
    EXPECT_NEAR(Quat::angle(yaw(10), yaw(370)), 0, 1e-3f);  // -q is the same rotation
    // The cosine of half this angle differs from 1 by about 4e-9, which float cannot hold, so
    // taking acos of a float dot would read 0.
    EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::axisAngle(Vec3(1, 1, 0), 0.01f)), 0.01f, 1e-5f);
    // Each has w = cos(45 degrees) and they share no other component, so the dot is 0.5 and the
    // angle 2 * acos(0.5) = 120.
    EXPECT_NEAR(Quat::angle(Quat::euler(90, 0, 0), Quat::euler(0, 90, 0)), 120, 1e-3f);
}

TEST(QuatTest, SlerpIsUniformAndTakesTheShortestPath) {
    EXPECT_TRUE(sameRotation(Quat::slerp(Quat::identity(), yaw(90), 0.5f), yaw(45)));
    // The target is yaw(20) followed by a pitch of 80 about the turned x axis, so the two are 80
    // degrees apart. Uniform speed means that t = 0.25 has covered 20 of them.
    for (float t : {0.1f, 0.25f, 0.7f})
        EXPECT_NEAR(Quat::angle(yaw(20), Quat::slerp(yaw(20), Quat::euler(80, 20, 0), t)), 80 * t, 1e-2f);
    // yaw(350) has a negative dot with yaw(10): the way round is through 0, not through 180.
    EXPECT_TRUE(sameRotation(Quat::slerp(yaw(10), yaw(350), 0.5f), Quat::identity()));
    const Quat q = yaw(90);
    // The negated end point is the same rotation, so the halfway result may not change.
    EXPECT_TRUE(sameRotation(Quat::slerp(Quat::identity(), Quat{-q.x, -q.y, -q.z, -q.w}, 0.5f), yaw(45)));
    // t is clamped; the unclamped form extrapolates.
    EXPECT_TRUE(sameRotation(Quat::slerp(Quat::identity(), q, 2), q));
    EXPECT_TRUE(sameRotation(Quat::slerp(Quat::identity(), q, -1), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::slerpUnclamped(Quat::identity(), q, 1.5f), yaw(135)));
    // Nearly equal inputs stay finite and unit.
    const Quat n = Quat::slerp(yaw(1e-4f), yaw(2e-4f), 0.5f);
    EXPECT_TRUE(std::isfinite(n.w));
    EXPECT_TRUE(sameRotation(n, yaw(1.5e-4f)));
}

TEST(QuatTest, LerpIsNormalisedAndTakesTheShortestPath) {
    const Quat m = Quat::lerp(Quat::identity(), yaw(90), 0.5f);
    EXPECT_NEAR(m.lengthSquared(), 1, 1e-6f);
    EXPECT_TRUE(sameRotation(m, yaw(45)));  // symmetric blend lands on the middle
    EXPECT_TRUE(sameRotation(Quat::lerp(yaw(10), yaw(350), 0.5f), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::lerp(yaw(10), yaw(80), 7), yaw(80)));
}

TEST(QuatTest, RotateTowardsStepsByAtMostTheGivenAngle) {
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(yaw(0), yaw(90), 10), yaw(10)));
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(yaw(0), yaw(270), 10), yaw(-10)));  // shorter way
    const Quat target = Quat::euler(10, 20, 30);
    const Quat landed = Quat::rotateTowards(Quat::identity(), target, 1000);
    // Components are compared directly because == has a tolerance and would also accept a near
    // miss.
    EXPECT_EQ(landed.x, target.x);  // exactly the target
    EXPECT_EQ(landed.w, target.w);
    // A negative step leaves the start unchanged and does not turn away from the target.
    EXPECT_EQ(Quat::rotateTowards(yaw(5), target, -3), yaw(5));
}

TEST(QuatTest, ToAxisAngle) {
    Vec3 axis;
    // A value that toAxisAngle could not sensibly give, so an output left unset would show.
    float degrees = -1;
    // The axis has length 2 here and comes back with length 1.
    Quat::axisAngle(Vec3(0, 0, 2), 60).toAxisAngle(axis, degrees);
    EXPECT_TRUE(near(axis, Vec3::forward()));
    EXPECT_NEAR(degrees, 60, 1e-4f);
    // A turn of 270 about up equals 360 - 270 = 90 about down, so the axis flips to keep the angle
    // within half a turn.
    Quat::axisAngle(Vec3::up(), 270).toAxisAngle(axis, degrees);  // the shorter equivalent turn
    EXPECT_TRUE(near(axis, Vec3::down()));
    EXPECT_NEAR(degrees, 90, 1e-4f);
    Quat::identity().toAxisAngle(axis, degrees);
    // No rotation has no axis of its own; +x is the fixed answer, so callers still get a unit
    // vector.
    EXPECT_EQ(axis, Vec3::right());
    EXPECT_EQ(degrees, 0);
}

}  // namespace
}  // namespace shadeon
