#include "weapons/M_RegularBullet.h"

#include <exception>

#include "core/World.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "weapons/S_ObjectSpawner.h"

namespace shadeon::game {

void M_RegularBullet::onCreate() {
    trans = &transform();
    obj = &object();
}

// A bullet that goes away takes the transform pools with it (their copies may have gone too).
void M_RegularBullet::onDestroy() { S_ObjectSpawner<Transform>::ClearOutDictionary(); }

void M_RegularBullet::Shoot() {
    Transform& t = transform();
    hitInfo = RayHit{};
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    const Vec3 forward = t.forward();
    if (physics && physics->rayCast(t.position(), forward, hitInfo, bulletInfo.distance, bulletInfo.layerMask)) {
        try {
            handleImpact.Impact(hitInfo);
            damageInfo.SetObject(hitInfo, trans);
            if (hitInfo.transform) sendTakeDamage(hitInfo.transform->object(), damageInfo);
            if (RigidBody* body = hitInfo.rigidBody) body->addForceAt(forward * bulletInfo.forceApplied, hitInfo.point);
        } catch (const std::exception&) {
            // The bullet returns to its pool whatever the hit did.
        }
    }
    object().setActive(false);
}

}  // namespace shadeon::game
