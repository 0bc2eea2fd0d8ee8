/*
 * Connects this object to the generic agent on the root of its hierarchy for as long as it is
 * enabled. Both damage events end in takeDamage, which works on one shared `health` count, while
 * the objects are switched in died(), the handler of the agent's death event.
 */
#include "player/TargetHealth.h"

#include "player/M_GenericAgent.h"
#include "weapons/O_DamageObj.h"

namespace shadeon::game {

void TargetHealth::onEnable() {
    agent_ = transform().root().object().getComponent<M_GenericAgent>();
    if (!agent_) return;
    agent_->OnTakeDamage.add(this, &TargetHealth::takeDamage);
    agent_->OnTakeDamageObj.add(this, &TargetHealth::takeDamageObj);
    agent_->OnEventDeath.add(this, &TargetHealth::died);
}

void TargetHealth::onDisable() {
    if (!agent_) return;
    agent_->OnTakeDamage.remove(this, &TargetHealth::takeDamage);
    agent_->OnTakeDamageObj.remove(this, &TargetHealth::takeDamageObj);
    agent_->OnEventDeath.remove(this, &TargetHealth::died);
}

void TargetHealth::takeDamage(int32_t damage) {
    if (dead_) return;
    health -= damage;
    if (health > 0) return;
    // Set before Death() is called, so that damage arriving during the death handlers is ignored.
    // From health 30, hits of 20 and 15 leave 10 and then -5, and the second hit gets here.
    dead_ = true;
    if (agent_) agent_->Death();
}

void TargetHealth::takeDamageObj(const O_DamageObj& damage) { takeDamage(damage.damageInfo.damage); }

void TargetHealth::died() {
    dead_ = true;
    for (const Ref<SceneObject>& o : hideOnDeath)
        if (o) o->setActive(false);
    for (const Ref<SceneObject>& o : showOnDeath)
        if (o) o->setActive(true);
}

}  // namespace shadeon::game
