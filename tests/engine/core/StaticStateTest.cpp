/*
 * Registers two resets under one key and checks that the second is refused: resetting turns 5 into
 * 0, not -1.
 */
#include <gtest/gtest.h>

#include "core/StaticState.h"

namespace shadeon {
namespace {

TEST(StaticStateTest, ResetRunsEveryRegisteredResetOnce) {
    static int value = 0;
    static int key;
    EXPECT_TRUE(registerStaticResetOnce(&key, [] { value = 0; }));
    EXPECT_FALSE(registerStaticResetOnce(&key, [] { value = -1; }));
    value = 5;
    resetStaticState();
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace shadeon
