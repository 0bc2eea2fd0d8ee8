#pragma once
#include <unordered_map>

#include "core/Tracked.h"

namespace shadeon {

// Maps originals to their copies while an object subtree is cloned, so references into the
// copied subtree can be pointed at the copies.
class CloneMap {
public:
    void add(const Tracked* original, Tracked* copy) { map_[original] = copy; }
    Tracked* find(const Tracked* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    void reserve(std::size_t n) { map_.reserve(n); }

private:
    std::unordered_map<const Tracked*, Tracked*> map_;
};

}  // namespace shadeon
