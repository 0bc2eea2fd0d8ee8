/*
 * Keeps one process-wide table from data names to class declarations, holding pointers to them
 * rather than copies.
 */
#include "core/ClassRegistry.h"

#include <algorithm>

namespace shadeon {

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(const ClassInfo& info) {
    // Bases are registered too; emplace keeps the first entry, so a base shared by several classes
    // is harmless.
    for (const ClassInfo* c = &info; c; c = c->parent) byName_.emplace(c->name, c);
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace shadeon
