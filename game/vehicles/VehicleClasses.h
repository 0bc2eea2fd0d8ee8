#pragma once

namespace shadeon::game {

// Registers the vehicle scripts (the wheeled and floating motors, the vehicle control and the
// enter-vehicle button) with the class registry.
void registerVehicleClasses();

}  // namespace shadeon::game
