/*
 * Keeps one process-wide list of door-leaf classes behind a mutex. Both are function statics, made
 * on first use, so a call during static initialisation finds them ready.
 */
#include "nav/NavDoorLeaves.h"

#include <algorithm>
#include <mutex>

namespace shadeon {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<const ClassInfo*>& classes() {
    static std::vector<const ClassInfo*> list;
    return list;
}
}  // namespace

void registerDoorLeafClass(const ClassInfo& cls) {
    std::lock_guard guard(lock());
    auto& list = classes();
    if (std::find(list.begin(), list.end(), &cls) == list.end()) list.push_back(&cls);
}

// Returns a copy, so the caller can walk it after the lock is released.
std::vector<const ClassInfo*> doorLeafClasses() {
    std::lock_guard guard(lock());
    return classes();
}

}  // namespace shadeon
