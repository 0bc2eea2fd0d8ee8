#pragma once

namespace shadeon::game {

// Registers every behaviour script of the game with the class registry, so scene files can
// name them. Safe to call more than once.
void registerGameClasses();

}  // namespace shadeon::game
