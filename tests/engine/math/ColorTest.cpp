/*
 * Checks that Color arithmetic covers all four components, alpha included, and that lerp holds t
 * between 0 and 1.
 */
#include "MathTestSupport.h"
#include "math/Color.h"

namespace shadeon {
namespace {

TEST(ColorTest, ArithmeticIncludesAlpha) {
    const Color c{0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(c * 2, (Color{0.4f, 0.8f, 1.2f, 1.0f}));  // not clamped
    EXPECT_EQ(c * Color::red(), (Color{0.2f, 0, 0, 0.5f}));
    EXPECT_EQ(c + Color::clear(), c);
    EXPECT_EQ(Color::white() - c, (Color{0.8f, 0.6f, 0.4f, 0.5f}));
    EXPECT_EQ(Color{}, Color::black());  // default alpha is opaque
    EXPECT_NE(Color::black(), Color::clear());
}

TEST(ColorTest, LerpClampsT) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color::gray());
    // Starting from all zeros, a quarter of the way gives 0.25 in red, green and alpha, so yellow
    // is (1, 1, 0, 1) here.
    EXPECT_EQ(Color::lerp(Color::clear(), Color::yellow(), 0.25f), (Color{0.25f, 0.25f, 0, 0.25f}));
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), 4), Color::blue());
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), -4), Color::red());
}

}  // namespace
}  // namespace shadeon
