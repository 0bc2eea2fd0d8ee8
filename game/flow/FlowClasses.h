
namespace shadeon::game {

#pragma once

// Registers the scene-flow scripts (splash screens, menus, loading screens, the save file,
// settings, the pause options and the LAN lobby) with the class registry.
void registerFlowClasses();

}  // namespace shadeon::game
