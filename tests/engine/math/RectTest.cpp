#include "MathTestSupport.h"
#include "math/Rect.h"

namespace shadeon {
namespace {

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), (Vec2{25, 40}));
    EXPECT_TRUE(r.contains({10, 20}));   // minimum corner inside
    EXPECT_TRUE(r.contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.contains({40, 30}));  // maximum edges outside
    EXPECT_FALSE(r.contains({20, 60}));
    EXPECT_FALSE(r.contains({9.9f, 30}));
    // Two rectangles side by side never both claim their shared edge.
    const Rect right{40, 20, 30, 40};
    EXPECT_TRUE(right.contains({40, 30}));
}

TEST(RectTest, NegativeSizeExtendsTheOtherWay) {
    const Rect r{10, 10, -4, -2};
    EXPECT_EQ(r.xMin(), 6);
    EXPECT_EQ(r.xMax(), 10);
    EXPECT_EQ(r.yMin(), 8);
    EXPECT_TRUE(r.contains({7, 9}));
    EXPECT_FALSE(r.contains({11, 9}));
    EXPECT_EQ(Rect::fromMinMax({1, 2}, {4, 6}), (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace shadeon
