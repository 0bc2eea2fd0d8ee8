#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/ControllerContactListener.h"
#include "player/CharacterMotorCore.h"
#include "player/M_CharacterMotorSettings.h"

namespace shadeon::game {

namespace KONGZHI {

// The component form of the character motor, placed on the player object beside its character
// controller. It takes `tr` and `controller` from its own object when created; the engine runs
// its steps and hands it the controller's contacts. Its speed limits are class-wide (see
// KONGZHI::CharacterMotorMovement). It sends "OnJump", "OnFall" and "OnLand" to its own object.
class M_CharacterMotor : public shadeon::Behaviour,
                         public shadeon::ControllerContactListener,
                         public CharacterMotorCore<CharacterMotorMovement> {
public:
    void onCreate() override;
    void onFrame() override { CharacterMotorCore::onFrame(); }
    void onFixedStep() override { CharacterMotorCore::onFixedStep(); }
    void onControllerContact(const shadeon::ControllerHit& hit) override { OnControllerColliderHit(hit); }

    static void describe(shadeon::ClassBuilder<M_CharacterMotor>& c) {
        c.name("KONGZHI.M_CharacterMotor").base<shadeon::Behaviour>();
        describeMotorFields(c, false);
    }

protected:
    void awaitPlatformVelocity() override;
    void sendMotorMessage(const char* name) override { object().sendMessage(name); }

private:
    shadeon::Routine awaitPlatformVelocityRoutine(shadeon::Ref<shadeon::Transform> platform);
};

}  // namespace KONGZHI

}  // namespace shadeon::game
