#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "math/Vec3.h"
#include "physics/ControllerContactListener.h"
#include "player/KitEvent.h"
#include "player/O_CharacterMotor.h"
#include "player/O_GeneralInfo.h"

namespace shadeon {
class Camera;
struct ControllerHit;
}  // namespace shadeon

namespace shadeon::game {

class O_Modifier;

class M_GenericButton;
class O_DamageObj;

// The per-character relay on the root object of a controllable character. It re-publishes what
// happens to the character (steps, input commands, damage, death, modifiers, controller
// contacts) as events of its own, and can route keyboard, mouse and touches to the generic
// on-screen buttons below it. It is the receiver of the "TakeDamage" message bullets send.
//
// Each event belongs to this agent alone and is raised without a guard: whatever a subscriber
// throws reaches the caller of the raise.
class M_GenericAgent : public Behaviour, public ControllerContactListener {
public:
    struct SetupInfo {
        // The generic buttons the agent serves, in dispatch order.
        std::vector<Ref<M_GenericButton>> btnList;
        // The camera that draws the on-screen buttons; touches are cast through it.
        Ref<Camera> guiCam;

        static void describe(RecordBuilder<SetupInfo>& r);
    };

    SetupInfo btnSetup;
    // A motor with its defaults; the agent never drives it.
    O_CharacterMotor agentMovement;

    KitEvent<> OnAgentUpdate;
    KitEvent<> OnAgentFixedUpdate;
    KitEvent<Vec3> OnInputMovementVector;
    KitEvent<Vec3> OnInputRotationVector;
    KitEvent<bool> OnInputJump;
    KitEvent<bool> OnInputCrouch;
    KitEvent<> OnInputFire;
    KitEvent<int32_t> OnSwitchWeapon;
    KitEvent<> OnEventDeath;
    KitEvent<> OnEnableAgent;
    KitEvent<> OnDisableAgent;
    KitEvent<int32_t> OnTakeDamage;
    KitEvent<const O_DamageObj&> OnTakeDamageObj;
    KitEvent<const O_Modifier&> OnModify;
    KitEvent<const ControllerHit&> OnEventControllerColliderHit;

    // The agent's own component cache, built when it is created.
    O_GeneralInfo info;

    // Refills btnSetup.btnList with every generic button on this object and below (depth-first,
    // this object first, inactive ones included). Run by the editor reset.
    void SetButtonSetupVariables();

    // Commands: each raises its event.
    void InputMovementVector(Vec3 movement) { OnInputMovementVector.invoke(movement); }
    void InputRotationVector(Vec3 rotation) { OnInputRotationVector.invoke(rotation); }
    void InputJump(bool isJumping) { OnInputJump.invoke(isJumping); }
    void InputCrouch(bool isCrouching) { OnInputCrouch.invoke(isCrouching); }
    void InputFire() { OnInputFire.invoke(); }
    void SwitchWeapon(int32_t num) { OnSwitchWeapon.invoke(num); }
    void EnableAgent() { OnEnableAgent.invoke(); }
    void DisableAgent() { OnDisableAgent.invoke(); }
    void TakeDamage(int32_t damage) { OnTakeDamage.invoke(damage); }
    // What a bullet's "TakeDamage" message reaches.
    void TakeDamage(const O_DamageObj& damage) { OnTakeDamageObj.invoke(damage); }
    void Death() { OnEventDeath.invoke(); }
    void Modify(const O_Modifier& modifier) { OnModify.invoke(modifier); }
    // Accepted and ignored.
    void InputAcceleration(float) {}
    void InputBrake(float) {}
    void InputString(std::string) {}

    // Pass the name to every listed button, in list order.
    void InputKeyboardDown(const std::string& buttonName);
    void InputKeyboardHold(const std::string& buttonName);
    void InputKeybaordUp(const std::string& buttonName);

    // Routes this frame's named buttons, mouse buttons and mouse motion to the listed buttons.
    void KeyboardInput();
    // Routes this frame's touches to the listed buttons, casting new ones through the GUI camera.
    void FingerInput();

    void onEditorReset() override { SetButtonSetupVariables(); }
    void onCreate() override;
    void onFrame() override { OnAgentUpdate.invoke(); }
    void onFixedStep() override { OnAgentFixedUpdate.invoke(); }
    void onControllerContact(const ControllerHit& hit) override { OnEventControllerColliderHit.invoke(hit); }

    static void describe(ClassBuilder<M_GenericAgent>& c);
};

}  // namespace shadeon::game
