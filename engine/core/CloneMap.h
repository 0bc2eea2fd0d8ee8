#pragma once
#include <cstdint>
#include <vector>

#include "core/Tracked.h"

namespace shadeon {

// Maps originals to their copies while an object subtree is cloned, so references into the
// copied subtree can be pointed at the copies. Entries are kept by the original's tracking
// slot, so adding and finding cost one array access; clear() forgets every pair at once, and a
// map that is reused keeps its memory.
class CloneMap {
public:
    void add(const Tracked* original, Tracked* copy) {
        const uint32_t slot = original->slotIndex();
        if (slot >= entries_.size()) entries_.resize(slot + slot / 2 + 64);
        entries_[slot] = {copy, epoch_};
    }
    // The copy of `original`, or null when it was not copied (or is null).
    Tracked* find(const Tracked* original) const {
        if (!original) return nullptr;
        const uint32_t slot = original->slotIndex();
        if (slot >= entries_.size()) return nullptr;
        const Entry& e = entries_[slot];
        return e.epoch == epoch_ ? e.copy : nullptr;
    }
    // Room for originals up to slot `n` (the map grows by itself too).
    void reserve(std::size_t n) { entries_.reserve(n); }
    // Forgets every pair at once.
    void clear() {
        if (++epoch_ == 0) {  // after 2^32 uses: forget the old stamps for real
            entries_.assign(entries_.size(), Entry{});
            epoch_ = 1;
        }
    }

private:
    struct Entry {
        Tracked* copy = nullptr;
        uint32_t epoch = 0;  // the use of the map that added it
    };
    std::vector<Entry> entries_;
    uint32_t epoch_ = 1;
};

}  // namespace shadeon
