#include "player/M_CharacterMotorSettings.h"

#include "core/StaticState.h"

namespace shadeon::game {

namespace KONGZHI {

float CharacterMotorMovement::maxForwardSpeed = 3;
float CharacterMotorMovement::maxSidewaysSpeed = 3;
float CharacterMotorMovement::maxBackwardsSpeed = 3;

namespace {
// Linked in with the limits above, so whoever touches them gets the reset too.
const bool registered =
    shadeon::registerStaticResetOnce(&CharacterMotorMovement::maxForwardSpeed, &CharacterMotorMovement::resetClassWide);
}  // namespace

void CharacterMotorMovement::resetClassWide() {
    (void)registered;
    maxForwardSpeed = 3;
    maxSidewaysSpeed = 3;
    maxBackwardsSpeed = 3;
}

}  // namespace KONGZHI

}  // namespace shadeon::game
