#pragma once
#include <cstdint>
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

class M_GenericAgent;
class O_DamageObj;

// Health of a character or target that takes its damage through the generic agent on the root
// of its hierarchy: every damage event of that agent takes its amount off `health`; the hit that
// brings it to 0 or below announces the death on the agent, once. On the agent's death event the
// objects of `hideOnDeath` are switched off and those of `showOnDeath` on.
class TargetHealth : public Behaviour {
public:
    int32_t health = 100;
    std::vector<Ref<SceneObject>> hideOnDeath;
    std::vector<Ref<SceneObject>> showOnDeath;

    bool isDead() const { return dead_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<TargetHealth>& c) {
        c.name("TargetHealth").base<Behaviour>().field("health", &TargetHealth::health);
        c.field("hideOnDeath", &TargetHealth::hideOnDeath).field("showOnDeath", &TargetHealth::showOnDeath);
        c.reading("isDead", &TargetHealth::isDead);
    }

private:
    void takeDamage(int32_t damage);
    void takeDamageObj(const O_DamageObj& damage);
    void died();

    Ref<M_GenericAgent> agent_;
    bool dead_ = false;
};

}  // namespace shadeon::game
