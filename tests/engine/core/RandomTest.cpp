/*
 * Checks that a Random gives a repeatable sequence for its seed and stays within the requested
 * ranges.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"

namespace shadeon {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.rangeInt(0, 5);
        // a and b must draw in step: one extra draw from either would shift its sequence.
        EXPECT_EQ(x, b.rangeInt(0, 5));
        differs |= x != c.rangeInt(0, 5);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5);  // half-open
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(a.rangeInt(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // An empty range gives its lower bound.
    EXPECT_EQ(a.rangeInt(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.rangeFloat(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
}

}  // namespace
}  // namespace shadeon
