#pragma once
#include <cstddef>
#include <memory>

#include "core/ClassBuilder.h"
#include "core/Component.h"

namespace shadeon::game {

// What a class-wide pool knows about its copies: every copy before `firstMaybeFree` was busy
// (switched on) when the pool last looked.
struct PoolHint {
    std::size_t firstMaybeFree = 0;
};

// Put on every copy a class-wide pool makes: when the copy goes off (returns to its pool, or
// goes away) it tells its pool to look from its place again, so taking a copy from a pool whose
// early copies are busy does not walk past them each time.
class PooledCopy : public Component {
public:
    std::shared_ptr<PoolHint> hint;  // not data: a copy of this object belongs to no pool
    std::size_t index = 0;

    void onDisable() override {
        if (hint && index < hint->firstMaybeFree) hint->firstMaybeFree = index;
    }

    static void describe(ClassBuilder<PooledCopy>& c) { c.name("PooledCopy"); }
};

}  // namespace shadeon::game
