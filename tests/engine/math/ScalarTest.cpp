/*
 * Pins down the scalar helpers by value: wrapping of angles and ranges, interpolation with and
 * without clamping, stepping towards a target, sign and tolerant comparison. The wrapping tests
 * run tables of cases and name the failing input in the message; the rest are single calls.
 * Boundaries get the most attention, such as half turns, zero lengths and equal ends.
 */
#include <cmath>
#include <type_traits>

#include "MathTestSupport.h"
#include "math/Scalar.h"

namespace shadeon {
namespace {

TEST(ScalarTest, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float current, target, expected;
    };
    // A half turn comes out as +180 whichever way it is written: 0 to -180 and 180 to 0 both
    // expect 180. Whole turns drop out, so -725 to 5 is 730, which leaves 10.
    const Case cases[] = {
        {0, 90, 90},    {90, 0, -90},    {350, 10, 20},  {10, 350, -20},   {0, 190, -170},
        {0, 180, 180},  {180, 0, 180},   {0, -180, 180}, {720, 30, 30},    {-30, 30, 60},
        {0, 540, 180},  {-725, 5, 10},   {45, 45, 0},    {359.5f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        const float d = deltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_TRUE(d > -180.0f && d <= 180.0f) << d;
    }
}

TEST(ScalarTest, RepeatAndPingPongWrapIntoTheirRanges) {
    struct Case {
        float t, length, repeated, pingPonged;
    };
    // pingPong has a period of twice the length. For t = 7.25 and length 2, repeat leaves 1.25,
    // while pingPong is 3.25 into its period of 4 and on the way back, at 4 - 3.25 = 0.75.
    const Case cases[] = {
        {0, 2, 0, 0},   {1, 2, 1, 1},       {2.5f, 2, 0.5f, 1.5f}, {3, 2, 1, 1},   {4, 2, 0, 0},
        {5, 2, 1, 1},   {-0.5f, 2, 1.5f, 0.5f}, {-1, 2, 1, 1},     {-3, 2, 1, 1},  {7.25f, 2, 1.25f, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(repeat(c.t, c.length), c.repeated, 1e-6f) << "repeat " << c.t;
        EXPECT_NEAR(pingPong(c.t, c.length), c.pingPonged, 1e-6f) << "pingPong " << c.t;
    }
    // A tiny negative value must not come back as the excluded end of the range.
    EXPECT_EQ(repeat(-1e-9f, 360.0f), 0.0f);
    EXPECT_NEAR(repeat(-1.0f, 360.0f), 359.0f, 1e-4f);
    // A zero length yields 0 rather than the NaN a division would give.
    EXPECT_EQ(repeat(5.0f, 0.0f), 0.0f);
}

TEST(ScalarTest, AngleHelpersFollowTheShorterArc) {
    // The result is not wrapped back: 350 plus half of the +20 difference is 360, not 0.
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 2.0f), -10);  // t clamped: lands on 350 (as -10)
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(moveTowardsAngle(10, 350, 5), 5);
    EXPECT_TRUE(sameAngle(moveTowardsAngle(350, 10, 100), 10));  // lands without passing
}

TEST(ScalarTest, InterpolationClampsAndInverts) {
    EXPECT_FLOAT_EQ(lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(lerp(2, 4, 3), 4);
    EXPECT_FLOAT_EQ(lerpUnclamped(2, 4, 3), 8);
    EXPECT_FLOAT_EQ(inverseLerp(2, 4, 2.5f), 0.25f);
    EXPECT_FLOAT_EQ(inverseLerp(4, 2, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(inverseLerp(2, 4, 10), 1);
    // Equal ends would make this 0 / 0; the result must be 0.
    EXPECT_FLOAT_EQ(inverseLerp(3, 3, 3), 0);
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.25f), 1.5625f);  // 3t^2 - 2t^3
    EXPECT_FLOAT_EQ(smoothStep(10, 20, 2), 20);
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(clamp(5.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(clamp(0.5f, 0, 1), 0.5f);  // mixed arguments pick the float form
    EXPECT_EQ(clamp(7, 0, 3), 3);
    static_assert(std::is_same_v<decltype(clamp(7, 0, 3)), int>);
}

TEST(ScalarTest, SignAndApproximately) {
    EXPECT_EQ(sign(0.0f), 1);
    EXPECT_EQ(sign(-0.0f), 1);
    EXPECT_EQ(sign(-1e-30f), -1);
    EXPECT_EQ(sign(3), 1);

    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    // The relative tolerance lies between these two cases: 0.5 in 1e6 is 5e-7 and passes, 4 in 1e6
    // is 4e-6 and fails.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));  // relative
    EXPECT_FALSE(approximately(1e6f, 1e6f + 4.0f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_TRUE(approximately(0.0f, 1e-7f));  // absolute floor near zero
    EXPECT_FALSE(approximately(0.0f, 1e-5f));
    EXPECT_TRUE(approximately(0.1f + 0.2f, 0.3f));
}

}  // namespace
}  // namespace shadeon
