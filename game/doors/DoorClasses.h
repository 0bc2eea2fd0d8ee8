
namespace shadeon::game {

#pragma once

// Registers the door scripts (rotation, trigger zones, detection, keys and sounds) with the class
// registry.
void registerDoorClasses();

}  // namespace shadeon::game
