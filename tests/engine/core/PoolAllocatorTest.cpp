#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/PoolAllocator.h"

namespace shadeon::test {
namespace {

using detail::poolAllocate;
using detail::poolFree;

TEST(PoolAllocatorTest, BlocksAreAlignedApartAndReusedLowestFirst) {
    for (std::size_t size : {1u, 16u, 24u, 152u, 1000u, 1024u, 4000u}) {
        SCOPED_TRACE(size);
        std::vector<char*> blocks;
        for (int i = 0; i < 3000; ++i) {
            auto* b = static_cast<char*>(poolAllocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
            std::memset(b, i & 0xff, size);  // the whole block is usable
            blocks.push_back(b);
        }
        std::vector<char*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], static_cast<std::ptrdiff_t>(size));
        // Freed in a scrambled order, the blocks come back lowest first (pooled sizes only;
        // under the address sanitizer every block comes from the general allocator).
        std::vector<char*> freed;
        for (std::size_t i = 0; i < blocks.size(); i += 3) freed.push_back(blocks[(i * 7919) % blocks.size()]);
        std::sort(freed.begin(), freed.end());
        freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
        std::vector<char*> scrambled = freed;
        for (std::size_t i = 0; i < scrambled.size(); ++i) std::swap(scrambled[i], scrambled[(i * 7919 + 13) % scrambled.size()]);
        for (char* b : scrambled) poolFree(b, size);
        std::vector<char*> again;
        for (std::size_t i = 0; i < freed.size(); ++i) again.push_back(static_cast<char*>(poolAllocate(size)));
#if !defined(__SANITIZE_ADDRESS__)
        if (size <= 1024) {
            // Lowest first within each slab of blocks: the refill is the freed set, and a run of
            // it from one slab comes back in address order.
            std::vector<char*> refill = again;
            std::sort(refill.begin(), refill.end());
            EXPECT_EQ(refill, freed);
            std::size_t ordered = 0;
            for (std::size_t i = 1; i < again.size(); ++i) ordered += again[i] > again[i - 1];
            EXPECT_GE(ordered * 10, (again.size() - 1) * 9);
        }
#endif
        for (char* b : again) poolFree(b, size);
        std::vector<char*> rest;
        for (char* b : blocks)
            if (!std::binary_search(freed.begin(), freed.end(), b)) rest.push_back(b);
        for (char* b : rest) poolFree(b, size);
    }
}

}  // namespace
}  // namespace shadeon::test
