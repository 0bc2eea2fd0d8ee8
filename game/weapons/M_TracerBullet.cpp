/*
 * Casts one ray forward and hands a hit to the impact effects; without a hit or a physics service
 * nothing happens.
 */
#include "weapons/M_TracerBullet.h"

#include <exception>

#include "core/World.h"
#include "physics/PhysicsWorld.h"

namespace shadeon::game {

void M_TracerBullet::onCreate() { trans = &transform(); }

void M_TracerBullet::Shoot() {
    Transform& t = transform();
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    if (!physics || !physics->rayCast(t.position(), t.forward(), hitInfo, bulletInfo.distance)) return;
    // A failing effect must not reach the caller.
    try {
        handleImpact.Impact(hitInfo);
    } catch (const std::exception&) {
    }
}

}  // namespace shadeon::game
