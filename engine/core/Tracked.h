#pragma once
#include <cstdint>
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
// The slot table: index 0 is never used, so a zero Ref is null.
std::vector<TrackedSlot>& trackedSlots();
inline Tracked* resolveTracked(uint32_t slot, uint32_t generation) {
    const auto& slots = trackedSlots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const TrackedSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace shadeon
