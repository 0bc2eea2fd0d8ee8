#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "physics/RayHit.h"

namespace shadeon::game {

// Shows a hit with `count` copies of a particle template used in rotation: the newest hit
// reuses the oldest copy, restarting its effect.
class M_ParticleDamage : public Behaviour {
public:
    Ref<SceneObject> particle;
    int count = 3;

    void onStart() override;
    void ParticleDamage(const RayHit& hitInfo);

    static void describe(ClassBuilder<M_ParticleDamage>& c) {
        c.name("M_ParticleDamage").base<Behaviour>();
        c.field("particle", &M_ParticleDamage::particle).field("count", &M_ParticleDamage::count);
    }

private:
    std::vector<Ref<SceneObject>> particles;
    int counter = 0;
};

}  // namespace shadeon::game
