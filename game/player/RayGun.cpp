/*
 * Fires an instant ray shot, limited by the time since the last one. Switching in opens the gate
 * that FireWeapon checks, and switching out closes it and ends the flash. A shot is counted and
 * announced before the ray is cast, so misses count too.
 */
#include "player/RayGun.h"

#include "core/Time.h"
#include "core/World.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

namespace shadeon::game {

void RayGun::EnableWeapon() {
    switchedIn_ = true;
    if (model) model->setActive(true);
}

void RayGun::DisableWeapon() {
    switchedIn_ = false;
    if (model) model->setActive(false);
    EndFlash();
}

void RayGun::EndFlash() {
    if (muzzleFlash) muzzleFlash->setActive(false);
}

void RayGun::FireWeapon() {
    const double now = time().gameTime();
    // The shots_ test lets the first shot through at any game time; the small tolerance keeps
    // rounding from refusing a shot that is exactly due.
    if (!switchedIn_ || (shots_ > 0 && now - lastShot_ < fireRate - 1e-6)) return;
    lastShot_ = now;
    ++shots_;
    EventFireWeapon();
    if (muzzleFlash) {
        muzzleFlash->setActive(true);
        // Drops the previous shot's pending call, which would otherwise cut this flash short when
        // flashTime exceeds fireRate.
        cancelCalls("EndFlash");
        callLater("EndFlash", flashTime);
    }
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    if (!physics) return;
    const Transform& root = transform().root();
    const Ray ray{transform().position(), transform().forward()};
    // Stops at the first foreign collider, so it relies on hits arriving nearest first.
    for (const RayHit& hit : physics->rayCastAll(ray, range, PhysicsWorld::kDefaultRaycastLayers, TriggerHits::Ignore)) {
        // The shot starts inside the shooter's own capsule.
        if (!hit.collider || &hit.collider->transform().root() == &root) continue;
        O_DamageObj record;
        record.damageInfo.damage = damage;
        record.damageInfo.typeOfDamage = typeOfDamage;
        record.damageInfo.weaponType = weaponType;
        record.SetObject(hit, &transform());
        sendTakeDamage(hit.collider->object(), record);
        return;
    }
}

}  // namespace shadeon::game
