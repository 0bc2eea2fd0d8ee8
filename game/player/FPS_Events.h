#pragma once
#include "core/ClassBuilder.h"
#include "player/FPS_Markers.h"
#include "player/KitEvent.h"

namespace shadeon::game {

class O_CharacterMotor;

// The controls kit's class-wide event hub. Producers raise, consumers subscribe while enabled
// (in their enable step) and unsubscribe in their disable step with the same target and handler.
// The lists live for the whole run; scene loads do not clear them.
class FPS_Events : public FPS_Root {
public:
    static inline KitEvent<shadeon::Vec3> OnInputMovementVector;
    static inline KitEvent<shadeon::Vec3> OnInputRotationVector;
    static inline KitEvent<shadeon::Vec3> OnAgentMovementVector;
    static inline KitEvent<shadeon::Vec3> OnAgentRotationVector;
    static inline KitEvent<O_CharacterMotor*> OnChangeCharacterMotor;
    static inline KitEvent<> OnWeaponFire;
    static inline KitEvent<int> OnChangePlayerHealth;
    static inline KitEvent<float> OnInputSpeed;
    static inline KitEvent<float> OnAgentSpeed;

    // Movement input in the player's frame (x strafe, z forward), then its length as the input
    // speed. Nothing at all without a movement subscriber.
    static void InputMovementVector(shadeon::Vec3 input);
    static void InputSpeed(shadeon::Vec3 movement);
    // Look input of this frame: x yaw change, y pitch change (upward positive). [Unit: degrees]
    static void InputRotationVector(shadeon::Vec3 input);
    static void AgentMovementVector(shadeon::Vec3 movement);
    static void AgentSpeed(shadeon::Vec3 movement);
    static void AgentRotationVector(shadeon::Vec3 rotation);
    static void ChangeCharacterMotor(O_CharacterMotor* motor);
    static void WeaponFire();
    // The health after a change, not the difference.
    static void ChangePlayerHealth(int change);

    // Empties every list (between tests; the game never does).
    static void clearAll();

    static void describe(shadeon::ClassBuilder<FPS_Events>& c) { c.name("FPS_Events").base<FPS_Root>(); }
};

}  // namespace shadeon::game
