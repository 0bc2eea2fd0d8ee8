#pragma once

namespace shadeon::game {

// Registers the weapon layer: pools, bullets and impacts, guns and their buttons.
void registerWeaponClasses();

}  // namespace shadeon::game
