/*
 * Builds its copies at the start and cycles through them, so a hit creates no object.
 */
#include "weapons/M_ParticleDamage.h"

#include "core/Transform.h"
#include "core/World.h"

namespace shadeon::game {

void M_ParticleDamage::onStart() {
    if (!particle) return;
    for (int k = 0; k < count; ++k) {
        SceneObject& copy = world().instantiate(*particle);
        copy.setActive(false);
        particles.emplace_back(&copy);
    }
}

void M_ParticleDamage::ParticleDamage(const RayHit& hitInfo) {
    if (particles.empty()) return;
    // With 3 copies, hits use 0, 1, 2 and then 0 again.
    if (counter >= static_cast<int>(particles.size())) counter = 0;
    SceneObject* copy = particles[static_cast<std::size_t>(counter)];
    if (copy) {
        // Switching off first makes the activation below a real enable.
        if (copy->activeSelf()) copy->setActive(false);
        copy->transform().setPosition(hitInfo.point);
        copy->transform().setEuler(hitInfo.normal);
        copy->setActive(true);
    }
    ++counter;
}

}  // namespace shadeon::game
