#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/CharacterController.h"
#include "physics/ControllerContactListener.h"
#include "player/CameraInfo.h"
#include "player/FPS_Markers.h"
#include "player/MotorRef.h"
#include "player/O_CharacterMotor.h"
#include "player/PlayerStats.h"
#include "player/RotatePlayerInfo.h"

namespace shadeon::game {

namespace KONGZHI {

// The player agent of the on-screen control set. It listens to the kit hub while enabled: turns
// movement input into the current motor's input, look input into body yaw and camera pitch, and
// adopts every motor announced on OnChangeCharacterMotor. It runs that motor's frame and fixed
// steps, forwards the controller's contacts to it, starts climbing on contact with an object
// named "Ladder" and pushes loose rigid bodies it walks into. Errors of the motor steps, of
// movement input and of ladder entry are discarded; the character then stands still that step.
class M_Agent_Regular : public FPS_Agent, public shadeon::ControllerContactListener {
public:
    CameraInfo camInfo;
    RotatePlayerInfo rotatePlayerInfo;
    PlayerStats playerStats;
    // The agent's own standing motor, announced before the first frame.
    O_CharacterMotor motor;
    // The motor driven now (not owned); none until the first announcement reaches the agent.
    MotorRef currentMotor;
    // The agent's transform and the controller beside it, found when the agent is created.
    shadeon::Ref<shadeon::Transform> trans;
    shadeon::Ref<shadeon::CharacterController> contr;

    // Hub handlers.
    // Adopts motorObj (unless it is already current): it is driven from now on, moving this
    // agent's transform and controller. A null motor leaves the agent without one, so it
    // announces its own again in the next frame.
    void ChangeCharacterMotor(O_CharacterMotor* motorObj);
    // Movement input in the player's frame, reshaped (see shapeMovement) and written to the current
    // motor: rotated into world space as inputMoveDirection, as it is as actualInputMoveDirection.
    void InputMovementVector(shadeon::Vec3 movement);
    // Look input: x turns the body, y pitches the camera [Unit: degrees]; the ladder climbs by the
    // negated pitch.
    void InputRotationVector(shadeon::Vec3 rotation);

    // The input shaping shared by the player agents: m / |m| * min(1, |m|)^2, zero stays zero.
    // Half-way out gives a quarter of the top speed; beyond length 1 counts as 1.
    static shadeon::Vec3 shapeMovement(shadeon::Vec3 m);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void onControllerContact(const shadeon::ControllerHit& hit) override;

    static void describe(shadeon::ClassBuilder<M_Agent_Regular>& c) {
        c.name("KONGZHI.M_Agent_Regular").base<FPS_Agent>();
        c.field("camInfo", &M_Agent_Regular::camInfo).field("rotatePlayerInfo", &M_Agent_Regular::rotatePlayerInfo);
        c.field("playerStats", &M_Agent_Regular::playerStats).field("motor", &M_Agent_Regular::motor);
    }
};

}  // namespace KONGZHI

}  // namespace shadeon::game
