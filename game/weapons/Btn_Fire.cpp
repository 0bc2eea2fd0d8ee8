/*
 * Turns a held finger or a held "Fire1" into repeated calls of the current weapon's Fire callback.
 * Both ways of input meet in fire(), which does nothing when there is no current weapon or no
 * callback.
 */
#include "weapons/Btn_Fire.h"

#include "core/World.h"
#include "input/Input.h"
#include "weapons/FPS_Weapons.h"

namespace shadeon::game {

void Btn_Fire::onEditorReset() { fireBtn.meshRend = object().getComponent<MeshRenderer>(); }

void Btn_Fire::fire() {
    if (FPS_Weapons::Weapon* current = FPS_Weapons::GetCurrentWeapon())
        if (current->Fire) current->Fire();
}

void Btn_Fire::onTouchDown(const Touch& touch) {
    btnInfo.fingerId = touch.fingerId;
    fire();
}

void Btn_Fire::onTouchHold(const Touch&) { fire(); }

void Btn_Fire::onTouchUp(const Touch&) { btnInfo.fingerId = FPS_Input::kFreeFinger; }

void Btn_Fire::computerFrame() {
    if (world().service<Input>().button("Fire1")) fire();
}

}  // namespace shadeon::game
