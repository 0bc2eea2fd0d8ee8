/*
 * Drives a gun's animations by blending clips in by name on two animation objects, one for
 * movement and one for the weapon. Init must come first, since it adds the clips that the later
 * blends name. Between Enable and Disable, movement input and weapon fire events trigger the
 * blends; showing and hiding the weapon are separate calls.
 */
#include "weapons/O_WeaponAnimation.h"

#include "player/FPS_Events.h"

namespace shadeon::game {

namespace {
constexpr float kFade = 0.3f;

void add(Animation* anim, const AnimationClipPtr& clip) {
    if (anim && clip) anim->addClip(clip, clip->name);
}
// An unset animation or clip is skipped, so a gun may leave some out.
void blend(Animation* anim, const AnimationClipPtr& clip, float weight) {
    if (anim && clip) anim->blend(clip->name, weight, kFade);
}
}  // namespace

O_WeaponAnimation::O_WeaponAnimation(const O_WeaponAnimation& o)
    : environmentAnimObj(o.environmentAnimObj), movementAnimObj(o.movementAnimObj), weaponAnimObj(o.weaponAnimObj),
      targetTrans(o.targetTrans), parentTargetTrans(o.parentTargetTrans), w_Idle(o.w_Idle), w_Move(o.w_Move),
      w_Fire(o.w_Fire), w_MoveIn(o.w_MoveIn), w_MoveOut(o.w_MoveOut) {}

// Leaves `enabled` alone: the target keeps its own subscription state, which is tied to its
// address.
O_WeaponAnimation& O_WeaponAnimation::operator=(const O_WeaponAnimation& o) {
    if (this == &o) return *this;
    environmentAnimObj = o.environmentAnimObj;
    movementAnimObj = o.movementAnimObj;
    weaponAnimObj = o.weaponAnimObj;
    targetTrans = o.targetTrans;
    parentTargetTrans = o.parentTargetTrans;
    w_Idle = o.w_Idle;
    w_Move = o.w_Move;
    w_Fire = o.w_Fire;
    w_MoveIn = o.w_MoveIn;
    w_MoveOut = o.w_MoveOut;
    return *this;
}

// The subscriptions name this record, so they have to be removed before it goes.
O_WeaponAnimation::~O_WeaponAnimation() { Disable(); }

void O_WeaponAnimation::Init() {
    add(movementAnimObj, w_Idle);
    add(movementAnimObj, w_Move);
    add(weaponAnimObj, w_Fire);
    add(weaponAnimObj, w_MoveIn);
    add(weaponAnimObj, w_MoveOut);
}

void O_WeaponAnimation::ShowWeapon() { blend(weaponAnimObj, w_MoveIn, 0.1f); }
void O_WeaponAnimation::HideWeapon() { blend(weaponAnimObj, w_MoveOut, 0.1f); }
void O_WeaponAnimation::WeaponFire() { blend(weaponAnimObj, w_Fire, 0.01f); }

void O_WeaponAnimation::InputVectorMove(Vec3 v) {
    if (v == Vec3{}) blend(movementAnimObj, w_Idle, 0.5f);
    else blend(movementAnimObj, w_Move, 0.2f);
    // Runs for zero input too, setting the move clip's speed to 0; an input of (3, 0, 4) gives 5.
    MovementSpeed(v.length());
}

void O_WeaponAnimation::MovementSpeed(float speed) {
    if (Animation* anim = movementAnimObj; anim && w_Move)
        if (AnimationState* s = anim->state(w_Move->name)) s->speed = speed;
}

void O_WeaponAnimation::Enable() {
    // Keeps a repeated call from adding the handlers twice.
    if (enabled) return;
    FPS_Events::OnInputMovementVector.add(this, &O_WeaponAnimation::InputVectorMove);
    FPS_Events::OnWeaponFire.add(this, &O_WeaponAnimation::WeaponFire);
    enabled = true;
}

void O_WeaponAnimation::Disable() {
    if (!enabled) return;
    FPS_Events::OnInputMovementVector.remove(this, &O_WeaponAnimation::InputVectorMove);
    FPS_Events::OnWeaponFire.remove(this, &O_WeaponAnimation::WeaponFire);
    enabled = false;
}

}  // namespace shadeon::game
