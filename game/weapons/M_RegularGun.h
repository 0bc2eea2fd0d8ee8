#pragma once
#include "anim/Animation.h"
#include "anim/AnimationClip.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Vec3.h"
#include "player/O_GeneralInfo.h"
#include "player/O_Spring.h"
#include "weapons/M_GenericGun.h"

namespace shadeon::game {

// The generic gun of the self-contained agent: a fire rate gate, movement events and a
// switch-out that hands control back after the gun's move-out clip.
class M_RegularGun : public M_GenericGun {
public:
    struct WeaponInfo {
        float fireRate = 0.2f;    // least time between shots [Unit: s]
        float fireCounter = 0;    // game time of the last shot [Unit: s]
        Ref<Transform> bullet;    // bullet template
        WeaponSwitchedOut del;    // the pending switch-out callback (not data)
        Ref<Behaviour> muzzle;    // something that shoots; not fired by this gun

        static void describe(RecordBuilder<WeaponInfo>& r) {
            r.field("fireRate", &WeaponInfo::fireRate).field("fireCounter", &WeaponInfo::fireCounter);
            r.field("bullet", &WeaponInfo::bullet).field("muzzle", &WeaponInfo::muzzle);
        }
    };

    // The gun's animation components and clips.
    struct O_WeaponAnimation {
        Ref<Animation> environmentAnimObj;
        Ref<Animation> movementAnimObj;
        Ref<Animation> weaponAnimObj;
        Ref<Transform> targetTrans;
        Ref<Transform> parentTargetTrans;
        AnimationClipPtr w_Idle, w_Move, w_Fire, w_MoveIn, w_MoveOut;

        // Adds idle and move to the movement animation and fire to the weapon animation.
        void Init(O_GeneralInfo& info);

        static void describe(RecordBuilder<O_WeaponAnimation>& r) {
            r.field("environmentAnimObj", &O_WeaponAnimation::environmentAnimObj);
            r.field("movementAnimObj", &O_WeaponAnimation::movementAnimObj);
            r.field("weaponAnimObj", &O_WeaponAnimation::weaponAnimObj);
            r.field("targetTrans", &O_WeaponAnimation::targetTrans);
            r.field("parentTargetTrans", &O_WeaponAnimation::parentTargetTrans);
            r.field("w_Idle", &O_WeaponAnimation::w_Idle).field("w_Move", &O_WeaponAnimation::w_Move);
            r.field("w_Fire", &O_WeaponAnimation::w_Fire).field("w_MoveIn", &O_WeaponAnimation::w_MoveIn);
            r.field("w_MoveOut", &O_WeaponAnimation::w_MoveOut);
        }
    };

    WeaponInfo weaponInfo;
    O_WeaponAnimation weaponAnimationObj;
    O_Spring::SimpleSpring simpleSpring;

    void onCreate() override;

    // Takes the shot time when more than fireRate has passed since the last one.
    void FireWeapon() override;
    void InputVectorMove(Vec3 inputVector) override;
    void InputVectorRot(Vec3 inputVector) override;
    // Calls `del` after the length of the move-out clip (at once without one).
    void SwitchOutWeapon(WeaponSwitchedOut del) override;
    void EnableWeapon() override;
    void TurnWeaponOn();
    void TurnWeaponOff();

    static void describe(ClassBuilder<M_RegularGun>& c) {
        c.name("M_RegularGun").base<M_GenericGun>();
        c.field("weaponInfo", &M_RegularGun::weaponInfo).field("weaponAnimationObj", &M_RegularGun::weaponAnimationObj);
        c.field("simpleSpring", &M_RegularGun::simpleSpring);
        c.handler("TurnWeaponOn", &M_RegularGun::TurnWeaponOn).handler("TurnWeaponOff", &M_RegularGun::TurnWeaponOff);
    }

private:
    Vec3 startingPosition;
    O_GeneralInfo info;
};

}  // namespace shadeon::game
