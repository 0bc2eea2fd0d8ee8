#pragma once
#include "core/ClassBuilder.h"

namespace shadeon::game {

class O_DamageObj;

// The player's health.
struct PlayerStats {
    int healthPoints = 100;

    // Subtracts the record's damage amount (saturating at the limits of int) and announces the
    // new health on the kit hub's OnChangePlayerHealth.
    void TakeDamage(const O_DamageObj& damageObj);

    static void describe(shadeon::RecordBuilder<PlayerStats>& r) { r.field("healthPoints", &PlayerStats::healthPoints); }
};

}  // namespace shadeon::game
