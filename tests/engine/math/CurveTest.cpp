#include <cmath>

#include "MathTestSupport.h"
#include "math/Curve.h"

namespace shadeon {
namespace {

TEST(CurveTest, PassesThroughEveryKey) {
    const Curve c{{0, 1, 0, 2}, {1.5f, -2, 4, -1}, {4, 3, 0.5f, 0.5f}, {5, 3, 0, 0}};
    for (const CurveKey& k : c.keys) EXPECT_NEAR(c.evaluate(k.time), k.value, 1e-6f) << "t " << k.time;
}

TEST(CurveTest, TangentsAreSlopesPerUnitOfTime) {
    // Segment of length 2: the start slope must be 1 and the end slope -3, whatever the length.
    const Curve c{{1, 0, 0, 1}, {3, 0, -3, 0}};
    const float h = 1e-3f;
    EXPECT_NEAR((c.evaluate(1 + h) - c.evaluate(1)) / h, 1, 1e-2f);
    EXPECT_NEAR((c.evaluate(3) - c.evaluate(3 - h)) / h, -3, 2e-2f);
}

TEST(CurveTest, LinearAndEaseInOut) {
    const Curve line = Curve::linear(2, 10, 6, 30);
    for (float t : {2.0f, 2.5f, 4.0f, 5.9f}) EXPECT_NEAR(line.evaluate(t), 10 + 5 * (t - 2), 1e-4f) << t;

    const Curve ease = Curve::easeInOut(0, 0, 2, 10);
    EXPECT_NEAR(ease.evaluate(1), 5, 1e-5f);
    EXPECT_NEAR(ease.evaluate(0.5f), 10 * 0.15625f, 1e-5f);  // 3s^2 - 2s^3 at s = 0.25
    EXPECT_NEAR(ease.evaluate(0.01f), 0, 1e-3f);            // flat start

    const Curve flat = Curve::constant(0, 3, 7);
    EXPECT_EQ(flat.evaluate(-1), 7);
    EXPECT_EQ(flat.evaluate(1.3f), 7);
    EXPECT_EQ(flat.size(), 2);
}

TEST(CurveTest, SlopeFactorWithFlatTangents) {
    // Three keys with zero tangents: a plateau, then a smooth fall to 0.
    const Curve c{{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}};
    EXPECT_FLOAT_EQ(c.evaluate(-45), 1);
    EXPECT_FLOAT_EQ(c.evaluate(45), 0.5f);
    EXPECT_NEAR(c.evaluate(30), 1 - 7.0f / 27.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.evaluate(120), 0);
    EXPECT_FLOAT_EQ(c.evaluate(-200), 1);
}

TEST(CurveTest, InfiniteTangentMakesAStep) {
    const Curve out{{0, 1, 0, INFINITY}, {2, 5, 0, 0}, {3, 6, 0, 0}};
    EXPECT_EQ(out.evaluate(0), 1);
    EXPECT_EQ(out.evaluate(1.999f), 1);
    EXPECT_EQ(out.evaluate(2), 5);
    EXPECT_GT(out.evaluate(2.5f), 5);  // the next segment is smooth again

    const Curve in{{0, 1, 0, 0}, {2, 5, -INFINITY, 0}};
    EXPECT_EQ(in.evaluate(1), 1);
    EXPECT_EQ(in.evaluate(2), 5);
}

TEST(CurveTest, WrapModesOutsideTheKeyRange) {
    // value = t - 1 on [1, 3]
    struct Case {
        CurveWrap wrap;
        float time, expected;
    };
    const Case cases[] = {
        {CurveWrap::Clamp, 0.5f, 0},     {CurveWrap::Clamp, 3.5f, 2},     {CurveWrap::Clamp, -100, 0},
        {CurveWrap::Loop, 3.5f, 0.5f},   {CurveWrap::Loop, 0.5f, 1.5f},   {CurveWrap::Loop, 7.25f, 0.25f},
        {CurveWrap::Loop, -3, 0},        {CurveWrap::PingPong, 3.5f, 1.5f}, {CurveWrap::PingPong, 0.5f, 0.5f},
        {CurveWrap::PingPong, 5.5f, 0.5f}, {CurveWrap::PingPong, 7.25f, 1.75f},
    };
    for (const Case& c : cases) {
        Curve curve = Curve::linear(1, 0, 3, 2);
        curve.preWrap = curve.postWrap = c.wrap;
        EXPECT_NEAR(curve.evaluate(c.time), c.expected, 1e-5f)
            << "wrap " << static_cast<int>(c.wrap) << " at " << c.time;
    }
    // Each side uses its own mode.
    Curve mixed = Curve::linear(1, 0, 3, 2);
    mixed.postWrap = CurveWrap::Loop;
    EXPECT_EQ(mixed.evaluate(0), 0);
    EXPECT_NEAR(mixed.evaluate(3.5f), 0.5f, 1e-5f);
}

TEST(CurveTest, DegenerateCurves) {
    EXPECT_EQ(Curve{}.evaluate(3), 0);
    const Curve one{{2, 4, 1, 1}};
    EXPECT_EQ(one.evaluate(-10), 4);
    EXPECT_EQ(one.evaluate(10), 4);
    Curve sameTime{{1, 2, 0, 0}, {1, 8, 0, 0}};
    sameTime.postWrap = CurveWrap::Loop;  // no range to loop over: holds the ends
    EXPECT_EQ(sameTime.evaluate(0), 2);
    EXPECT_EQ(sameTime.evaluate(5), 8);
    EXPECT_EQ(sameTime.evaluate(1), 8);
}

TEST(CurveTest, KeysStaySortedAndEqualTimesMakeAJump) {
    Curve c{{2, 20, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(c.keys[0].time, 0);
    EXPECT_EQ(c.addKey({1, 10, 0, 0}), 1);
    EXPECT_EQ(c.addKey({5, 50, 0, 0}), 3);
    EXPECT_EQ(c.addKey({-1, -10, 0, 0}), 0);
    EXPECT_EQ(c.addKey({1, 99, 0, 0}), 3);  // after the existing key at t = 1
    ASSERT_EQ(c.size(), 6);
    for (int i = 1; i < c.size(); ++i) EXPECT_LE(c.keys[i - 1].time, c.keys[i].time);
    EXPECT_NEAR(c.evaluate(0.9999f), 10, 1e-2f);  // arriving at the first key of the pair
    EXPECT_EQ(c.evaluate(1), 99);                  // the later key holds from its time on

    c.keys.push_back({-5, 3, 0, 0});
    c.sortKeys();
    EXPECT_EQ(c.keys.front().time, -5);
}

}  // namespace
}  // namespace shadeon
