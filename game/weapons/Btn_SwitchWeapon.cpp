/*
 * Lets touches and key presses through to the weapon list at a limited rate. Both SwitchWeapon
 * forms ask ready() first, which also records the time of an accepted switch.
 */
#include "weapons/Btn_SwitchWeapon.h"

#include "core/Time.h"
#include "core/World.h"
#include "input/Input.h"
#include "weapons/FPS_Weapons.h"

namespace shadeon::game {

bool Btn_SwitchWeapon::SwitchWeaponBtn::ready(double now) {
    // With a wait of 1 s and a switch at 10.0, presses at 10.6 and 11.0 are refused and one at
    // 11.1 passes. A refused press does not restart the wait.
    if (now - timeBeforeTouchCounter <= timeBeforeTouchAgain) return false;
    timeBeforeTouchCounter = now;
    return true;
}

void Btn_SwitchWeapon::SwitchWeaponBtn::SwitchWeapon(double now) {
    if (!ready(now)) return;
    FPS_Weapons::SwitchWeapon();
    if (const FPS_Weapons::Weapon* current = FPS_Weapons::GetCurrentWeapon()) weaponIndex = current->index;
}

void Btn_SwitchWeapon::SwitchWeaponBtn::SwitchWeapon(double now, int index) {
    if (!ready(now)) return;
    FPS_Weapons::SwitchWeapon(index);
    weaponIndex = index;
}

// Goes past the rate limit, so the first press after the start is not held up.
void Btn_SwitchWeapon::onStart() { FPS_Weapons::ForceSwitchWeapon(0); }

void Btn_SwitchWeapon::onTouchDown(const Touch&) { switchBtn.SwitchWeapon(time().gameTime()); }

void Btn_SwitchWeapon::computerFrame() {
    if (world().service<Input>().buttonDown("Switch Weapon")) switchBtn.SwitchWeapon(time().gameTime());
}

}  // namespace shadeon::game
