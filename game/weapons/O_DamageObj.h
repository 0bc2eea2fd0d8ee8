/*
 * Defines the damage record that travels from a bullet to what it hit. Amount, kind and weapon are
 * described data, while SetObject fills in the hit and its cause for each shot, replacing those of
 * the last one.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "core/Transform.h"
#include "physics/RayHit.h"

namespace shadeon::game {

enum class TypeOfDamage { Heavy = 0, Regular = 1, Light = 2, None = 3 };
enum class WeaponType { Laser = 0, Projectile = 1, Bomb = 2, Gas = 3, Dart = 4, Evil = 5, Heavenly = 6, Explosion = 7, Melee = 8 };

}  // namespace shadeon::game

// The names follow the order of the values above, so extend both together.
SHADEON_ENUM_IN(shadeon::game, TypeOfDamage, "Heavy", "Regular", "Light", "None");
SHADEON_ENUM_IN(shadeon::game, WeaponType, "Laser", "Projectile", "Bomb", "Gas", "Dart", "Evil", "Heavenly", "Explosion", "Melee");

namespace shadeon::game {

// What a hit does: amount, kind, weapon, where it landed and what caused it.
struct GiveDamage {
    int damage = 0;
    TypeOfDamage typeOfDamage = TypeOfDamage::Heavy;
    WeaponType weaponType = WeaponType::Laser;
    shadeon::RayHit hitInfo;
    shadeon::Transform* trans = nullptr;

    // hitInfo and trans are left out, as SetObject supplies them per hit.
    static void describe(shadeon::RecordBuilder<GiveDamage>& r) {
        r.field("damage", &GiveDamage::damage).field("typeOfDamage", &GiveDamage::typeOfDamage);
        r.field("weaponType", &GiveDamage::weaponType);
    }
};

// The damage record sent with each hit.
class O_DamageObj {
public:
    GiveDamage damageInfo;

    // Copies the hit but only points to trans, which must stay alive while the record is used.
    O_DamageObj& SetObject(const shadeon::RayHit& hit, shadeon::Transform* trans) {
        damageInfo.hitInfo = hit;
        damageInfo.trans = trans;
        return *this;
    }

    static void describe(shadeon::RecordBuilder<O_DamageObj>& r) { r.field("damageInfo", &O_DamageObj::damageInfo); }
};

}  // namespace shadeon::game
