/*
 * Counts game time from each enable and switches the object off once the limit has passed.
 */
#include "weapons/M_DespawnObj.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

void M_DespawnObj::Despawn(SceneObject& obj, float time) { obj.addComponent<M_DespawnObj>().time = time; }

// The clock needs its qualifier because the time field hides it.
void M_DespawnObj::onEnable() { counter = Behaviour::time().gameTime(); }

void M_DespawnObj::onFrame() {
    if (time == 0 || Behaviour::time().gameTime() - counter <= time) return;
    object().setActive(false);
    if (!dontDestroyThis) world().destroy(*this);
}

}  // namespace shadeon::game
