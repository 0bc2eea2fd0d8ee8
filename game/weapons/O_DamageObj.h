#pragma once
#include "core/ClassBuilder.h"
#include "core/Transform.h"
#include "physics/RayHit.h"

enum class TypeOfDamage { Heavy = 0, Regular = 1, Light = 2, None = 3 };
enum class WeaponType { Laser = 0, Projectile = 1, Bomb = 2, Gas = 3, Dart = 4, Evil = 5, Heavenly = 6, Explosion = 7, Melee = 8 };
SHADEON_ENUM(TypeOfDamage, "Heavy", "Regular", "Light", "None");
SHADEON_ENUM(WeaponType, "Laser", "Projectile", "Bomb", "Gas", "Dart", "Evil", "Heavenly", "Explosion", "Melee");

// What a hit does: amount, kind, weapon, where it landed and what caused it.
struct GiveDamage {
    int damage = 0;
    TypeOfDamage typeOfDamage = TypeOfDamage::Heavy;
    WeaponType weaponType = WeaponType::Laser;
    shadeon::RayHit hitInfo;
    shadeon::Transform* trans = nullptr;

    static void describe(shadeon::RecordBuilder<GiveDamage>& r) {
        r.field("damage", &GiveDamage::damage).field("typeOfDamage", &GiveDamage::typeOfDamage);
        r.field("weaponType", &GiveDamage::weaponType);
    }
};

// The damage record sent with each hit.
class O_DamageObj {
public:
    GiveDamage damageInfo;

    O_DamageObj& SetObject(const shadeon::RayHit& hit, shadeon::Transform* trans) {
        damageInfo.hitInfo = hit;
        damageInfo.trans = trans;
        return *this;
    }

    static void describe(shadeon::RecordBuilder<O_DamageObj>& r) { r.field("damageInfo", &O_DamageObj::damageInfo); }
};
