/*
 * Delivers a damage record to the hit object as a named message.
 */
#include "weapons/O_DamageObj.h"

#include "core/SceneObject.h"

namespace shadeon::game {

void sendTakeDamage(SceneObject& hit, const O_DamageObj& damage) { hit.sendMessage("TakeDamage", recordArg(damage)); }

}  // namespace shadeon::game
