#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace shadeon {

// Base of every engine-owned object that scripts may hold references to (scene objects and
// components). Each live instance owns a slot in a process-wide table; a Ref stores the slot and
// its generation, so a reference to a destroyed object reads as null instead of dangling.
// Main thread only.
class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    // Scene objects and components are made and ended by the thousand (loads, copies), so
    // their memory comes from the engine's size-class pools.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

namespace detail {
struct TrackedSlot {
    Tracked* object = nullptr;
    uint32_t generation = 0;
};
// The slot table: index 0 is never used, so a zero Ref is null. Inline, as every Ref read
// goes through it.
inline std::vector<TrackedSlot>& trackedSlots() {
    static std::vector<TrackedSlot> slots(1);
    return slots;
}
inline Tracked* resolveTracked(uint32_t slot, uint32_t generation) {
    const auto& slots = trackedSlots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const TrackedSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace shadeon
