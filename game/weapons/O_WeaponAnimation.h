#pragma once
#include "anim/Animation.h"
#include "anim/AnimationClip.h"
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Vec3.h"

namespace shadeon::game {

// A gun's clips: idle and move on the movement animation, fire, move-in and move-out on the
// weapon animation, each blended toward a weight over 0.3 s; the move clip plays at the input
// speed. While enabled it follows the hub's movement input and weapon fire.
class O_WeaponAnimation {
public:
    Ref<Animation> environmentAnimObj;
    Ref<Animation> movementAnimObj;
    Ref<Animation> weaponAnimObj;
    Ref<Transform> targetTrans;
    Ref<Transform> parentTargetTrans;
    AnimationClipPtr w_Idle, w_Move, w_Fire, w_MoveIn, w_MoveOut;

    O_WeaponAnimation() = default;
    // Subscriptions name this record: a copy starts unsubscribed.
    O_WeaponAnimation(const O_WeaponAnimation& o);
    O_WeaponAnimation& operator=(const O_WeaponAnimation& o);
    ~O_WeaponAnimation();

    void Init();
    void ShowWeapon();
    void HideWeapon();
    void WeaponFire();
    void InputVectorMove(Vec3 v);
    void MovementSpeed(float speed);
    void Enable();
    void Disable();
    bool isEnabled() const { return enabled; }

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

private:
    bool enabled = false;
};

}  // namespace shadeon::game
