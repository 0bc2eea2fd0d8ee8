/*
 * Applies damage to the health and announces each result, including values at or below zero.
 */
#include "player/PlayerStats.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "player/FPS_Events.h"
#include "weapons/O_DamageObj.h"

namespace shadeon::game {

void PlayerStats::TakeDamage(const O_DamageObj& damageObj) {
    // Widened first, because an int could overflow before the clamp acts, for example at its
    // minimum minus 1.
    const int64_t after = int64_t{healthPoints} - damageObj.damageInfo.damage;
    healthPoints = static_cast<int>(
        std::clamp<int64_t>(after, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    FPS_Events::ChangePlayerHealth(healthPoints);
}

}  // namespace shadeon::game
