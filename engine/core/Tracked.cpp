#include <cctype>
#include <string>
#include "core/Tracked.h"

namespace shadeon {

namespace detail {
std::vector<TrackedSlot>& trackedSlots() {
    static std::vector<TrackedSlot> slots(1);
    return slots;
}
namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace
}  // namespace detail

Tracked::Tracked() {
    auto& slots = detail::trackedSlots();
    auto& free = detail::freeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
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
    detail::freeSlots().push_back(slot_);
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
