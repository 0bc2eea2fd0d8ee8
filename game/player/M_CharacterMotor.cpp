/*
 * Binds the motor to the transform and controller of its own object, and ends a landing correction
 * from a coroutine that spans several engine steps.
 */
#include "player/M_CharacterMotor.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

namespace shadeon::game {

namespace KONGZHI {

void M_CharacterMotor::onCreate() {
    tr = &transform();
    controller = object().getComponent<shadeon::CharacterController>();
}

void M_CharacterMotor::awaitPlatformVelocity() { startRoutine(awaitPlatformVelocityRoutine(movingPlatform.activePlatform)); }

shadeon::Routine M_CharacterMotor::awaitPlatformVelocityRoutine(shadeon::Ref<shadeon::Transform> platform) {
    co_await shadeon::nextFixedStep();
    co_await shadeon::nextFixedStep();
    // A character still standing on the platform it landed on waits one more frame; the correction
    // is finished either way.
    if (grounded && platform.get() == movingPlatform.activePlatform.get()) co_await shadeon::nextFrame();
    finishLandingCorrection();
}

}  // namespace KONGZHI

}  // namespace shadeon::game
