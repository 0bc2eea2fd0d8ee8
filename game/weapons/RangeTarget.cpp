/*
 * Applies damage to a target, counting every hit, even one that takes nothing.
 */
#include "weapons/RangeTarget.h"

#include <algorithm>
#include <cstdint>

#include "core/SceneObject.h"

namespace shadeon::game {

void RangeTarget::TakeDamage(const O_DamageObj& damage) {
    ++hits;
    // Widened so the subtraction cannot overflow; negative damage counts as 0, so it never heals.
    const int64_t after = int64_t{health} - std::max(0, damage.damageInfo.damage);
    health = static_cast<int>(std::max<int64_t>(0, after));
    if (health == 0 && deactivateAtZero) object().setActive(false);
}

}  // namespace shadeon::game
