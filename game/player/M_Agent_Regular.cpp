/*
 * Drives the current character motor from hub events and engine steps. While enabled, the agent
 * subscribes to movement, rotation and motor changes; the input handlers write into currentMotor,
 * and the frame and fixed steps run it. The agent announces its own motor on the hub and receives
 * it back through its own subscription.
 */
#include "player/M_Agent_Regular.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "physics/Collider.h"
#include "physics/ControllerHit.h"
#include "physics/RigidBody.h"
#include "player/FPS_Events.h"

namespace shadeon::game {

using shadeon::ControllerHit;
using shadeon::Vec3;

namespace KONGZHI {

// Keeps the direction and squares the length after capping it at 1, which makes small inputs
// finer: (0.3, 0, 0.4) has length 0.5 and becomes (0.15, 0, 0.2). Zero returns early because the
// division needs a length.
Vec3 M_Agent_Regular::shapeMovement(Vec3 m) {
    if (m == Vec3::zero()) return Vec3::zero();
    const float length = m.length();
    const float kept = length < 1 ? length : 1;
    return m / length * (kept * kept);
}

void M_Agent_Regular::onCreate() {
    trans = &transform();
    contr = object().getComponent<shadeon::CharacterController>();
}

void M_Agent_Regular::onEnable() {
    FPS_Events::OnChangeCharacterMotor.add(this, &M_Agent_Regular::ChangeCharacterMotor);
    FPS_Events::OnInputMovementVector.add(this, &M_Agent_Regular::InputMovementVector);
    FPS_Events::OnInputRotationVector.add(this, &M_Agent_Regular::InputRotationVector);
}

void M_Agent_Regular::onDisable() {
    FPS_Events::OnChangeCharacterMotor.remove(this, &M_Agent_Regular::ChangeCharacterMotor);
    FPS_Events::OnInputMovementVector.remove(this, &M_Agent_Regular::InputMovementVector);
    FPS_Events::OnInputRotationVector.remove(this, &M_Agent_Regular::InputRotationVector);
}

// Relies on onEnable having subscribed first, since currentMotor is set only in
// ChangeCharacterMotor.
void M_Agent_Regular::onStart() { FPS_Events::ChangeCharacterMotor(&motor); }

void M_Agent_Regular::onFrame() {
    // Announces the own motor again whenever none is current, for instance after a null motor was
    // raised.
    if (!currentMotor) FPS_Events::ChangeCharacterMotor(&motor);
    if (!currentMotor) return;
    // An error ends this step only; the motor is run again next frame.
    try {
        currentMotor->onFrame();
    } catch (...) {
    }
}

void M_Agent_Regular::onFixedStep() {
    if (!currentMotor) return;
    try {
        currentMotor->onFixedStep();
    } catch (...) {
    }
}

void M_Agent_Regular::ChangeCharacterMotor(O_CharacterMotor* motorObj) {
    // Announcing the same motor again changes nothing; a new one is given this agent's transform
    // and controller before it runs.
    if (motorObj == currentMotor) return;
    currentMotor = motorObj;
    if (!currentMotor) return;
    currentMotor->tr = trans;
    currentMotor->controller = contr;
}

void M_Agent_Regular::InputMovementVector(Vec3 movement) {
    if (!currentMotor) return;
    try {
        const Vec3 shaped = shapeMovement(movement);
        currentMotor->inputMoveDirection = trans->rotation() * shaped;
        currentMotor->actualInputMoveDirection = shaped;
    } catch (...) {
    }
}

void M_Agent_Regular::InputRotationVector(Vec3 rotation) {
    rotatePlayerInfo.Rotate(rotation.x);
    camInfo.Rotate(rotation.y);
    // Taken after camInfo.Rotate so that the ladder sees this frame's pitch.
    if (currentMotor) currentMotor->ladder.camRot = -camInfo.rotationY;
}

void M_Agent_Regular::onControllerContact(const ControllerHit& hit) {
    if (currentMotor) {
        currentMotor->OnControllerColliderHit(hit);
        if (hit.collider && hit.collider->object().name() == "Ladder") {
            try {
                currentMotor->ladder.GetOnLadder(static_cast<float>(time().gameTime()));
            } catch (...) {
            }
        }
    }
    // Loose objects the character walks into are shoved along the walk; not while stepping down
    // steeply onto them.
    shadeon::RigidBody* body = hit.collider ? hit.collider->attachedBody() : nullptr;
    if (body && !body->isKinematic() && hit.moveDirection.y >= -0.3f)
        body->setVelocity(Vec3{hit.moveDirection.x, 0, hit.moveDirection.z} * 2);
}

}  // namespace KONGZHI

}  // namespace shadeon::game
