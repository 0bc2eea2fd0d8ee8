#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "render/ParticleEffect.h"

namespace shadeon::game {

// Returns its object to its pool as soon as the object's particle effect has finished.
class M_ParticleDespawn : public Behaviour {
public:
    void onCreate() override;
    void onFrame() override;

    static void describe(ClassBuilder<M_ParticleDespawn>& c) { c.name("M_ParticleDespawn").base<Behaviour>(); }

private:
    Ref<ParticleEffect> partSys;
};

}  // namespace shadeon::game
