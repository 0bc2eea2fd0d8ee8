/*
 * Keeps a process-wide list of reset callbacks and runs them in registration order. Callbacks stay
 * listed after a run, so state can be reset repeatedly.
 */
#include "core/StaticState.h"

#include <algorithm>
#include <vector>

namespace shadeon {

namespace {
struct Entry {
    const void* key;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
}  // namespace

void registerStaticReset(std::function<void()> reset) { entries().push_back({nullptr, std::move(reset)}); }

bool registerStaticResetOnce(const void* key, std::function<void()> reset) {
    auto& list = entries();
    // Keyless entries hold nullptr, so a null key is refused once one exists.
    if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; })) return false;
    list.push_back({key, std::move(reset)});
    return true;
}

void resetStaticState() {
    for (const Entry& e : entries()) e.reset();
}

}  // namespace shadeon
