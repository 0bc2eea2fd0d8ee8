/*
 * Collects an agent's guns and switches between them in two steps: the chosen number changes at
 * once, but currentGun stays the old gun until the switch-out callback runs. Init has to fill the
 * list before a switch.
 */
#include "weapons/O_WeaponControls.h"

#include "core/SceneObject.h"
#include "player/M_GenericAgent.h"
#include "player/O_GeneralInfo.h"

namespace shadeon::game {

void O_WeaponControls::Init(O_GeneralInfo& info) {
    if (M_GenericAgent* agent = info.agent)
        for (M_GenericGun* gun : agent->object().getComponentsInChildren<M_GenericGun>(true)) guns.emplace_back(gun);
    currentGun = guns.empty() ? nullptr : guns.front().get();
}

int O_WeaponControls::SwitchWeapon() {
    ++currentGunNum;
    // With 3 guns, number 2 steps to 3 and wraps to 0.
    if (currentGunNum >= static_cast<int>(guns.size())) currentGunNum = 0;
    switchOutCurrent();
    return currentGunNum;
}

int O_WeaponControls::SwitchWeapon(int weaponNum) {
    if (weaponNum >= 0 && weaponNum < static_cast<int>(guns.size())) currentGunNum = weaponNum;
    switchOutCurrent();
    return currentGunNum;
}

void O_WeaponControls::switchOutCurrent() {
    del = [this] { WeaponJustSwitchedOut(); };
    // No current gun: a failing operation the caller's guard discards.
    currentGun->SwitchOutWeapon(del);
}

void O_WeaponControls::WeaponJustSwitchedOut() {
    // With an empty list even number 0 is out of range, and currentGun is left as it was.
    if (currentGunNum < 0 || currentGunNum >= static_cast<int>(guns.size())) return;
    currentGun = guns[currentGunNum].get();
    if (currentGun) currentGun->SwitchInWeapon();
}

}  // namespace shadeon::game
