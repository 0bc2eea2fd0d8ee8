#pragma once
// Memory for scene objects and components: freed blocks are kept in size classes and reused,
// lowest address first, so making and ending thousands of objects at a time (scene loads,
// copies) avoids the general allocator's slow paths and objects made together stay together.
// Main thread only, like the objects themselves. Engine-internal.
#include <cstddef>

namespace shadeon::detail {

// A block of at least `size` bytes, aligned as ::operator new aligns. Throws std::bad_alloc.
void* poolAllocate(std::size_t size);
// Gives back a block of poolAllocate(size); `size` must be the same.
void poolFree(void* block, std::size_t size) noexcept;

}  // namespace shadeon::detail
