#include "core/Tracked.h"

#include <bit>
#include <cctype>
#include <string>

#include "core/PoolAllocator.h"

namespace shadeon {

namespace {

// The unused slots, handed out lowest first: live objects then keep their slots close together
// in the table (and so in the cache), however they were made and ended before.
class FreeSlots {
public:
    bool empty() const { return count_ == 0; }

    uint32_t take() {
        std::size_t s = lowestGroup_;
        while (groups_[s] == 0) ++s;
        lowestGroup_ = s;
        const std::size_t w = s * 64 + static_cast<std::size_t>(std::countr_zero(groups_[s]));
        const int bit = std::countr_zero(words_[w]);
        words_[w] &= words_[w] - 1;
        if (words_[w] == 0) groups_[s] &= ~(uint64_t{1} << (w % 64));
        --count_;
        return static_cast<uint32_t>(w * 64 + static_cast<std::size_t>(bit));
    }

    void give(uint32_t slot) {
        const std::size_t w = slot / 64, s = w / 64;
        if (w >= words_.size()) words_.resize(w + w / 2 + 1);
        if (s >= groups_.size()) groups_.resize(s + s / 2 + 1);
        words_[w] |= uint64_t{1} << (slot % 64);
        groups_[s] |= uint64_t{1} << (w % 64);
        if (s < lowestGroup_) lowestGroup_ = s;
        ++count_;
    }

private:
    std::vector<uint64_t> words_;   // bit b of word w: slot 64w+b is unused
    std::vector<uint64_t> groups_;  // bit b of group g: word 64g+b has an unused slot
    std::size_t lowestGroup_ = 0;   // no unused slot lies in a lower group
    std::size_t count_ = 0;
};

FreeSlots& freeSlots() {
    static FreeSlots free;
    return free;
}

}  // namespace

void* Tracked::operator new(std::size_t size) { return detail::poolAllocate(size); }
void Tracked::operator delete(void* block, std::size_t size) noexcept { detail::poolFree(block, size); }

Tracked::Tracked() {
    auto& slots = detail::trackedSlots();
    FreeSlots& free = freeSlots();
    if (!free.empty()) {
        slot_ = free.take();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    detail::TrackedSlot& s = slots[slot_];
    s.object = this;
    generation_ = ++s.generation;
    if (generation_ == 0) generation_ = ++s.generation;  // 0 is reserved for null refs
}

Tracked::~Tracked() {
    detail::TrackedSlot& s = detail::trackedSlots()[slot_];
    s.object = nullptr;
    ++s.generation;
    freeSlots().give(slot_);
}

}  // namespace shadeon

#include "core/Ref.h"

namespace shadeon {

void throwMissingReference(const char* typeName) {
    std::string name = typeName;
    // Mangled names of our types read "N7shadeon11SceneObjectE"; keep the last word.
    std::size_t end = name.size();
    if (end && name[end - 1] == 'E') --end;
    std::size_t start = end;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start < end) name = name.substr(start, end - start);
    throw MissingReferenceError("reference to a " + name + " that is not set or was destroyed");
}

}  // namespace shadeon
