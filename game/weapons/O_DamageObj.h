#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/RayHit.h"

namespace shadeon {
class SceneObject;
}

namespace shadeon::game {

enum class TypeOfDamage { Heavy = 0, Regular = 1, Light = 2, None = 3 };
enum class WeaponType { Laser = 0, Projectile = 1, Bomb = 2, Gas = 3, Dart = 4, Evil = 5, Heavenly = 6, Explosion = 7, Melee = 8 };

// What a hit does: amount, kind, weapon, where it landed and what caused it.
struct GiveDamage {
    int damage = 0;
    TypeOfDamage typeOfDamage = TypeOfDamage::Heavy;
    WeaponType weaponType = WeaponType::Laser;
    RayHit hitInfo;
    Ref<Transform> trans;  // the bullet that caused the hit

    static void describe(RecordBuilder<GiveDamage>& r) {
        r.field("damage", &GiveDamage::damage).field("typeOfDamage", &GiveDamage::typeOfDamage);
        r.field("weaponType", &GiveDamage::weaponType);
    }
};

// The damage record sent with each hit. One record is reused for every hit of its bullet, so a
// receiver copies what it keeps.
class O_DamageObj {
public:
    GiveDamage damageInfo;

    O_DamageObj& SetObject(const RayHit& hit, Transform* trans) {
        damageInfo.hitInfo = hit;
        damageInfo.trans = trans;
        return *this;
    }

    static void describe(RecordBuilder<O_DamageObj>& r) { r.field("damageInfo", &O_DamageObj::damageInfo); }
};

// Sends the message "TakeDamage" with the record to every component of `hit` that declares a
// handler of that name taking an O_DamageObj:
//     void TakeDamage(const O_DamageObj& damage);
//     c.handler("TakeDamage", &MyClass::TakeDamage);
// An object without a receiver is no error; an inactive object receives nothing.
void sendTakeDamage(SceneObject& hit, const O_DamageObj& damage);

}  // namespace shadeon::game

SHADEON_ENUM(shadeon::game::TypeOfDamage, "Heavy", "Regular", "Light", "None");
SHADEON_ENUM(shadeon::game::WeaponType, "Laser", "Projectile", "Bomb", "Gas", "Dart", "Evil", "Heavenly", "Explosion",
             "Melee");
