#pragma once
#include "core/Behaviour.h"
#include "weapons/O_DamageObj.h"

namespace shadeon::game {

// A target with health that takes "TakeDamage": each hit subtracts its damage (never below 0)
// and counts; at 0 the target switches its object off when `deactivateAtZero` is set.
class RangeTarget : public Behaviour {
public:
    int health = 100;
    int hits = 0;
    bool deactivateAtZero = false;

    void TakeDamage(const O_DamageObj& damage);

    static void describe(ClassBuilder<RangeTarget>& c) {
        c.name("RangeTarget").base<Behaviour>();
        c.field("health", &RangeTarget::health).field("hits", &RangeTarget::hits);
        c.field("deactivateAtZero", &RangeTarget::deactivateAtZero);
        c.handler("TakeDamage", &RangeTarget::TakeDamage);
    }
};

}  // namespace shadeon::game
