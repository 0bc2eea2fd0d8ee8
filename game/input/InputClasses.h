
namespace shadeon::game {

#pragma once

// Registers the touch-input scripts (the input hub and the hub-driven button base) with the
// class registry.
void registerInputClasses();

}  // namespace shadeon::game
