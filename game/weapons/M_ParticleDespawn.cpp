/*
 * Checks the particle effect found at creation every frame and does nothing without one.
 */
#include "weapons/M_ParticleDespawn.h"

#include "core/SceneObject.h"

namespace shadeon::game {

void M_ParticleDespawn::onCreate() { partSys = object().getComponent<ParticleEffect>(); }

void M_ParticleDespawn::onFrame() {
    if (partSys && !partSys->isPlaying()) object().setActive(false);
}

}  // namespace shadeon::game
