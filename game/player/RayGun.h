#pragma once
#include <cstdint>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "weapons/M_GenericGun.h"
#include "weapons/O_DamageObj.h"

namespace shadeon::game {

// A generic gun that hits at once along its own forward axis: at most one shot per `fireRate`
// seconds while it is switched in; each shot raises the gun's fire event, lights the muzzle flash
// for `flashTime` and sends "TakeDamage" with a damage record to the first solid collider within
// `range` that is not part of the shooter's own hierarchy.
class RayGun : public M_GenericGun {
public:
    float fireRate = 0.15f;  // [Unit: s] least time between shots
    int32_t damage = 25;
    float range = 100;  // [Unit: m]
    TypeOfDamage typeOfDamage = TypeOfDamage::Regular;
    WeaponType weaponType = WeaponType::Projectile;
    // Shown while the gun is switched in.
    Ref<SceneObject> model;
    // Switched on for flashTime after each shot.
    Ref<SceneObject> muzzleFlash;
    float flashTime = 0.05f;  // [Unit: s]

    int32_t shots() const { return shots_; }

    void FireWeapon() override;
    void EnableWeapon() override;
    void DisableWeapon() override;
    void EndFlash();

    static void describe(ClassBuilder<RayGun>& c) {
        c.name("RayGun").base<M_GenericGun>();
        c.field("fireRate", &RayGun::fireRate).field("damage", &RayGun::damage).field("range", &RayGun::range);
        c.field("typeOfDamage", &RayGun::typeOfDamage).field("weaponType", &RayGun::weaponType);
        c.field("model", &RayGun::model).field("muzzleFlash", &RayGun::muzzleFlash).field("flashTime", &RayGun::flashTime);
        c.handler("EndFlash", &RayGun::EndFlash).reading("shots", &RayGun::shots);
    }

private:
    bool switchedIn_ = false;
    int32_t shots_ = 0;
    double lastShot_ = 0;
};

}  // namespace shadeon::game
