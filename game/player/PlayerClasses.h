
namespace shadeon::game {

#pragma once

// Registers the player-character scripts with the class registry.
void registerPlayerClasses();

}  // namespace shadeon::game
