/*
 * Forwards input, agent and weapon notifications to the class-wide event lists. Movement is
 * chained: when a movement raise gets through its subscribers, the vector's length is raised as a
 * speed, and a missing or throwing subscriber ends the chain.
 */
#include "player/FPS_Events.h"
#include "core/StaticState.h"

namespace shadeon::game {

using shadeon::Vec3;

namespace {
// The initialiser runs for its effect of registering clearAll, and the (void) read there keeps the
// constant from being reported as unused.
const bool registered = shadeon::registerStaticResetOnce(&FPS_Events::OnInputMovementVector, &FPS_Events::clearAll);
}

void FPS_Events::InputMovementVector(Vec3 input) {
    if (OnInputMovementVector.empty()) return;
    // Input (3, 0, 4) sends 5 to the speed subscribers.
    if (OnInputMovementVector.raise(input)) InputSpeed(input);
}

void FPS_Events::InputSpeed(Vec3 movement) {
    if (!OnInputSpeed.empty()) OnInputSpeed.raise(movement.length());
}

void FPS_Events::InputRotationVector(Vec3 input) { OnInputRotationVector.raise(input); }

void FPS_Events::AgentMovementVector(Vec3 movement) {
    if (OnAgentMovementVector.empty()) return;
    if (OnAgentMovementVector.raise(movement)) AgentSpeed(movement);
}

void FPS_Events::AgentSpeed(Vec3 movement) {
    if (!OnAgentSpeed.empty()) OnAgentSpeed.raise(movement.length());
}

void FPS_Events::AgentRotationVector(Vec3 rotation) { OnAgentRotationVector.raise(rotation); }
void FPS_Events::ChangeCharacterMotor(O_CharacterMotor* motor) { OnChangeCharacterMotor.raise(motor); }
void FPS_Events::WeaponFire() { OnWeaponFire.raise(); }
void FPS_Events::ChangePlayerHealth(int change) { OnChangePlayerHealth.raise(change); }

void FPS_Events::clearAll() {
    (void)registered;
    OnInputMovementVector.clear();
    OnInputRotationVector.clear();
    OnAgentMovementVector.clear();
    OnAgentRotationVector.clear();
    OnChangeCharacterMotor.clear();
    OnWeaponFire.clear();
    OnChangePlayerHealth.clear();
    OnInputSpeed.clear();
    OnAgentSpeed.clear();
}

}  // namespace shadeon::game
