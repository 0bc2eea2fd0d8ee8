#include "core/PoolAllocator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <vector>

namespace shadeon::detail {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every block comes from the general allocator, so that a use
// after free is still caught.
void* poolAllocate(std::size_t size) { return ::operator new(size); }
void poolFree(void* block, std::size_t size) noexcept { ::operator delete(block, size); }
#else

namespace {

constexpr std::size_t kGranule = 16;  // size classes step by this; blocks align to it
constexpr std::size_t kClasses = 64;  // so pooled blocks hold up to 1 KiB
constexpr std::size_t kSlabSize = 64 * 1024;
constexpr std::size_t kMaxBlocks = kSlabSize / kGranule;
constexpr std::size_t kWords = kMaxBlocks / 64;

// A slab holds blocks of one size class; its header tells which blocks are free. Slabs are
// aligned to their size, so a block finds its slab from its address.
struct Slab {
    uint32_t sizeClass;
    uint32_t index;      // in its class's list
    uint32_t blockSize;
    uint32_t blockCount;
    uint32_t freeCount;
    uint32_t lowestWord;  // no free block lies in a lower word
    uint64_t free[kWords];  // bit b of word w: block 64w+b is free
    char* blocks() { return reinterpret_cast<char*>(this) + kHeader; }
    static constexpr std::size_t kHeader = (sizeof(uint32_t) * 6 + sizeof(uint64_t) * kWords + kGranule - 1) / kGranule * kGranule;
};

// The slabs of one size class. Blocks are handed out lowest first (the first slab with a free
// block, its lowest free block), so objects made together lie together in memory however the
// ones before them were ended.
struct SizeClass {
    std::vector<Slab*> slabs;
    std::vector<uint64_t> withFree;  // bit b of word w: slabs[64w+b] has a free block
    std::size_t lowestWord = 0;      // no slab with a free block lies in a lower word
    std::size_t slabsWithFree = 0;
};

// Scene objects and components are made on the main thread only (as their slot table is), so
// the pools take no lock.
SizeClass* classes() {
    static auto* table = new SizeClass[kClasses];  // never given back
    return table;
}

void markWithFree(SizeClass& c, const Slab& slab) {
    const std::size_t w = slab.index / 64;
    if (w >= c.withFree.size()) c.withFree.resize(w + 1);
    c.withFree[w] |= uint64_t{1} << (slab.index % 64);
    if (w < c.lowestWord) c.lowestWord = w;
    ++c.slabsWithFree;
}

Slab& newSlab(SizeClass& c, std::size_t sizeClass) {
    auto* slab = static_cast<Slab*>(::operator new(kSlabSize, std::align_val_t(kSlabSize)));
    slab->sizeClass = static_cast<uint32_t>(sizeClass);
    slab->index = static_cast<uint32_t>(c.slabs.size());
    slab->blockSize = static_cast<uint32_t>((sizeClass + 1) * kGranule);
    slab->blockCount = static_cast<uint32_t>((kSlabSize - Slab::kHeader) / slab->blockSize);
    slab->freeCount = slab->blockCount;
    slab->lowestWord = 0;
    for (std::size_t w = 0; w < kWords; ++w) {
        const std::size_t first = w * 64;
        const std::size_t n = first >= slab->blockCount ? 0 : std::min<std::size_t>(64, slab->blockCount - first);
        slab->free[w] = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    }
    c.slabs.push_back(slab);
    markWithFree(c, *slab);
    return *slab;
}

}  // namespace

void* poolAllocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kGranule * kClasses) return ::operator new(size);
    const std::size_t sizeClass = (size - 1) / kGranule;
    SizeClass& c = classes()[sizeClass];
    Slab* slab;
    if (c.slabsWithFree == 0) {
        slab = &newSlab(c, sizeClass);
    } else {
        std::size_t w = c.lowestWord;
        while (c.withFree[w] == 0) ++w;
        c.lowestWord = w;
        slab = c.slabs[w * 64 + static_cast<std::size_t>(std::countr_zero(c.withFree[w]))];
    }
    std::size_t w = slab->lowestWord;
    while (slab->free[w] == 0) ++w;
    slab->lowestWord = static_cast<uint32_t>(w);
    const std::size_t block = w * 64 + static_cast<std::size_t>(std::countr_zero(slab->free[w]));
    slab->free[w] &= slab->free[w] - 1;
    if (--slab->freeCount == 0) {
        c.withFree[slab->index / 64] &= ~(uint64_t{1} << (slab->index % 64));
        --c.slabsWithFree;
    }
    return slab->blocks() + block * slab->blockSize;
}

void poolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kGranule * kClasses) {
        ::operator delete(block, size);
        return;
    }
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabSize} - 1));
    const std::size_t index = static_cast<std::size_t>(static_cast<char*>(block) - slab->blocks()) / slab->blockSize;
    const std::size_t w = index / 64;
    slab->free[w] |= uint64_t{1} << (index % 64);
    if (w < slab->lowestWord) slab->lowestWord = static_cast<uint32_t>(w);
    if (slab->freeCount++ == 0) markWithFree(classes()[slab->sizeClass], *slab);
}

#endif

}  // namespace shadeon::detail
