/*
 * Keeps the weapons and the position of the current one in a single static State shared by all
 * callers. A normal switch calls HideWeapon on the old weapon and moves the position; the new
 * weapon is shown when FinishedHiding is called. `currentWeaponIndex` is a place in the list,
 * whereas the `index` passed by callers is a weapon's own number.
 */
#include "weapons/FPS_Weapons.h"

#include <algorithm>

#include "core/StaticState.h"

namespace shadeon::game {

FPS_Weapons::State& FPS_Weapons::state() {
    static State s;
    // The reset assigns a fresh State to the same object, so references to it stay valid.
    static const bool registered = registerStaticResetOnce(&s, [] { s = State{}; });
    (void)registered;
    return s;
}

void FPS_Weapons::AddWeapon(Weapon* weapon) { state().weaponList.push_back(weapon); }

void FPS_Weapons::RemoveWeapon(Weapon* weapon) {
    State& s = state();
    auto it = std::find(s.weaponList.begin(), s.weaponList.end(), weapon);
    if (it == s.weaponList.end()) return;
    const int at = static_cast<int>(it - s.weaponList.begin());
    s.weaponList.erase(it);
    // The current weapon keeps being current when one before it goes.
    if (at < s.currentWeaponIndex) --s.currentWeaponIndex;
    // With three weapons and position 2 current, removing the last leaves size 2, and the position
    // returns to 0. An emptied list also ends at 0, for which GetCurrentWeapon returns null.
    if (s.currentWeaponIndex >= static_cast<int>(s.weaponList.size())) s.currentWeaponIndex = 0;
}

FPS_Weapons::Weapon* FPS_Weapons::GetCurrentWeapon() {
    State& s = state();
    if (s.currentWeaponIndex < 0 || s.currentWeaponIndex >= static_cast<int>(s.weaponList.size())) return nullptr;
    return s.weaponList[static_cast<std::size_t>(s.currentWeaponIndex)];
}

// An unknown number changes nothing. The loop runs to the end of the list, so among weapons with
// the same number the last becomes current.
void FPS_Weapons::SwitchWeapon(int index) {
    State& s = state();
    for (s.i = 0; s.i < static_cast<int>(s.weaponList.size()); ++s.i) {
        if (s.weaponList[static_cast<std::size_t>(s.i)]->index != index) continue;
        if (Weapon* current = GetCurrentWeapon()) call(current->HideWeapon);
        s.currentWeaponIndex = s.i;
    }
}

void FPS_Weapons::SwitchWeapon(const std::string& name) {
    State& s = state();
    for (s.i = 0; s.i < static_cast<int>(s.weaponList.size()); ++s.i) {
        if (s.weaponList[static_cast<std::size_t>(s.i)]->name != name) continue;
        if (Weapon* current = GetCurrentWeapon()) call(current->HideWeapon);
        s.currentWeaponIndex = s.i;
    }
}

void FPS_Weapons::SwitchWeapon() {
    State& s = state();
    if (s.weaponList.empty()) return;
    if (Weapon* current = GetCurrentWeapon()) call(current->HideWeapon);
    // Wraps round: with three weapons, position 2 is followed by 0.
    if (++s.currentWeaponIndex >= static_cast<int>(s.weaponList.size())) s.currentWeaponIndex = 0;
}

// Shows the weapon at once and does not call HideWeapon on the previous one.
void FPS_Weapons::ForceSwitchWeapon(int index) {
    State& s = state();
    for (s.i = 0; s.i < static_cast<int>(s.weaponList.size()); ++s.i) {
        if (s.weaponList[static_cast<std::size_t>(s.i)]->index != index) continue;
        s.currentWeaponIndex = s.i;
        FinishedHiding();
    }
}

void FPS_Weapons::FinishedHiding() {
    if (Weapon* current = GetCurrentWeapon()) call(current->ShowWeapon);
}

}  // namespace shadeon::game
