/*
 * Keeps a shot clock and hands over control on a switch-out. SwitchOutWeapon stores the callback
 * and, after the move-out clip, TurnWeaponOn runs it and then disables the gun.
 */
#include "weapons/M_RegularGun.h"

#include "core/Time.h"

namespace shadeon::game {

namespace {
// Registers the clip under its own name; a missing animation or clip is skipped.
void addUnderOwnName(Animation* anim, const AnimationClipPtr& clip) {
    if (anim && clip) anim->addClip(clip, clip->name);
}
}  // namespace

void M_RegularGun::O_WeaponAnimation::Init(O_GeneralInfo&) {
    addUnderOwnName(movementAnimObj, w_Idle);
    addUnderOwnName(movementAnimObj, w_Move);
    addUnderOwnName(weaponAnimObj, w_Fire);
}

void M_RegularGun::onCreate() {
    info = O_GeneralInfo();
    info.Init(*this);
    startingPosition = transform().localPosition();
    weaponAnimationObj.Init(info);
    simpleSpring.Init();
    DisableWeapon();
}

void M_RegularGun::FireWeapon() {
    const double now = time().gameTime();
    // With a fireRate of 0.2 and a last shot at 3.0, a call at 3.1 changes nothing and one at 3.3
    // moves the clock.
    if (now - weaponInfo.fireCounter > weaponInfo.fireRate) weaponInfo.fireCounter = static_cast<float>(now);
}

void M_RegularGun::InputVectorMove(Vec3 inputVector) { M_GenericGun::InputVectorMove(inputVector); }

void M_RegularGun::InputVectorRot(Vec3 inputVector) { M_GenericGun::InputVectorRot(inputVector); }

void M_RegularGun::SwitchOutWeapon(WeaponSwitchedOut del) {
    weaponInfo.del = std::move(del);
    const float length = weaponAnimationObj.w_MoveOut ? weaponAnimationObj.w_MoveOut->length : 0.0f;
    // An inactive object cannot wait on a delayed call, so it switches at once, as with no clip.
    if (length > 0 && object().activeInHierarchy()) callLater("TurnWeaponOn", length);
    else TurnWeaponOn();
}

void M_RegularGun::TurnWeaponOn() {
    // The callback may switch this gun straight back in, which stores a new one: run a copy.
    const WeaponSwitchedOut del = weaponInfo.del;
    if (del) del();
    DisableWeapon();
}

// Unlike TurnWeaponOn, this does not run the stored callback.
void M_RegularGun::TurnWeaponOff() { DisableWeapon(); }

void M_RegularGun::EnableWeapon() {
    if (Transform* parent = weaponAnimationObj.parentTargetTrans) parent->setLocalPosition(startingPosition);
}

}  // namespace shadeon::game
