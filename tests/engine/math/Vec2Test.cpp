/*
 * Checks the two-component vector: length, angle, interpolation, stepping, componentwise
 * operations and operators. Degenerate input, such as a zero or nearly zero vector, must give 0
 * instead of a division by its length.
 */
#include "MathTestSupport.h"
#include "math/Vec2.h"

namespace shadeon {
namespace {

TEST(Vec2Test, LengthNormalisationAndAngle) {
    EXPECT_EQ((Vec2{3, 4}).length(), 5);
    EXPECT_EQ((Vec2{3, 4}).normalized(), (Vec2{0.6f, 0.8f}));
    // At 5e-6 the vector counts as having no direction, so x is 0 rather than 1.
    EXPECT_EQ((Vec2{5e-6f, 0}).normalized().x, 0);
    EXPECT_NEAR(Vec2::angle(Vec2::right(), (Vec2{-1, -1})), 135, 1e-4f);  // unsigned
    EXPECT_NEAR(Vec2::angle(Vec2::right(), (Vec2{-1, 1})), 135, 1e-4f);
    EXPECT_EQ(Vec2::angle(Vec2::zero(), Vec2::up()), 0);
    EXPECT_EQ(Vec2::dot((Vec2{1, 2}), (Vec2{3, 4})), 11);
}

TEST(Vec2Test, InterpolationAndStepping) {
    EXPECT_EQ(Vec2::lerp(Vec2::zero(), (Vec2{4, 8}), 0.25f), (Vec2{1, 2}));
    EXPECT_EQ(Vec2::lerp(Vec2::zero(), (Vec2{4, 8}), -1), Vec2::zero());
    EXPECT_EQ(Vec2::lerpUnclamped(Vec2::zero(), (Vec2{4, 8}), -1), (Vec2{-4, -8}));
    EXPECT_EQ(Vec2::moveTowards(Vec2::zero(), (Vec2{6, 8}), 5), (Vec2{3, 4}));
    // Only about 0.71 remains, less than the step of 5, so the move ends on the target.
    EXPECT_EQ(Vec2::moveTowards((Vec2{5.5f, 7.5f}), (Vec2{6, 8}), 5), (Vec2{6, 8}));
    EXPECT_EQ(Vec2::scale((Vec2{2, 3}), (Vec2{4, 5})), (Vec2{8, 15}));
    EXPECT_EQ(Vec2::min((Vec2{1, 5}), (Vec2{3, 2})), (Vec2{1, 2}));
    EXPECT_EQ(Vec2::max((Vec2{1, 5}), (Vec2{3, 2})), (Vec2{3, 5}));
    Vec2 v{1, 1};
    v += Vec2::one();
    v *= 3;
    EXPECT_EQ(v, (Vec2{6, 6}));
    EXPECT_EQ(-v / 2, (Vec2{-3, -3}));
}

}  // namespace
}  // namespace shadeon
