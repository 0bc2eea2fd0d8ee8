#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "physics/ControllerContactListener.h"

namespace shadeon {
class Camera;
class CharacterController;
class Collider;
struct Touch;
}  // namespace shadeon

namespace shadeon::game {

namespace KONGZHI {
class M_CharacterMotor;
}  // namespace KONGZHI
class M_CrouchControl;
class M_GenericCamera;

class M_GenericGun;

// A player agent that needs no event hub: it reads the keyboard and mouse itself, or on a phone
// tracks its own on-screen zones (fire, movement, jump, crouch; the rest of the screen looks),
// and drives the component motor beside it, the generic camera and guns below it, and the crouch
// component. Movement input is shaped as the hub-driven agent shapes it.
class M_AgentControl : public Behaviour, public ControllerContactListener {
public:
    enum class ControlType { Computer = 0, Mobile = 1 };
    // Declared for agent states; no field holds one.
    enum class StateOfAgent { Playable = 0, Disabled = 1, Dead = 2 };

    // The on-screen zones, the graphic that follows the movement finger and the camera that
    // draws them. The weapon switch and sprint zones are only shown or hidden.
    Ref<Collider> fireBtn;
    Ref<Collider> dPad;
    Ref<Transform> joystickGraphic;
    Ref<Collider> switchWeaponsBtn;
    Ref<Collider> jumpBtn;
    Ref<Collider> sprintBtn;
    Ref<Collider> crouchBtn;
    Ref<Camera> guiCam;
    // The transform that pitches.
    Ref<Transform> camObj;
    // Not read.
    Ref<Transform> mainObj;
    // [Unit: px] finger travel that gives full movement.
    float radiusForDPad = 100;
    // Divides touch look deltas (scaled to a 960 x 640 screen).
    float rotatePlayerDivider = 3;
    float sensitivityX = 15;
    float sensitivityY = 15;
    // [Unit: degrees] not read.
    float minimumX = -360;
    float maximumX = 360;
    // [Unit: degrees] pitch limits.
    float minimumY = -60;
    float maximumY = 60;
    // [Unit: degrees] current pitch, positive looks up.
    float rotationY = 0;
    // The finger owning each zone; 1111 while none does.
    int32_t finger_dPad = 1111;
    int32_t finger_fireBtn = 1111;
    int32_t finger_rotateControls = 1111;
    int32_t finger_jumpBtn = 1111;
    // Found when the agent is created.
    Ref<CharacterController> contr;
    Ref<SceneObject> obj;
    Ref<Transform> trans;
    Ref<KONGZHI::M_CharacterMotor> motor;
    std::vector<Ref<M_GenericGun>> gunsList;
    Ref<M_GenericGun> currentGun;
    int32_t currentGunNum = 0;
    Ref<M_GenericCamera> camComp;
    ControlType controls = ControlType::Computer;
    // [Unit: px] where the movement finger went down.
    Vec2 dPadDown;
    // Not read.
    Vec2 firePadDown;
    bool isCrouching = false;
    Ref<M_CrouchControl> crouchComp;

    // Selects the current gun and camera and shows the zones of the control mode (a phone always
    // plays in Mobile mode).
    void EnableFPS();
    void DisableFPS();
    // One frame of keyboard and mouse: walk on "Horizontal"/"Vertical", jump while "Jump" is held,
    // look with the mouse, fire on the left button going down, crouch on C.
    void KeyboardInput();
    // One frame of touches on the zones; a touch that begins on no zone looks.
    void FingerInput();
    // Hands the controller's velocity to the gun and camera.
    void ControllerVelocityUpdate();
    // Shapes the movement and writes it, turned by the body's rotation, into the motor.
    void MoveCharacter(Vec3 movement);
    // xRot yaws the body, yRot pitches the camera within the limits. [Unit: degrees]
    void CameraControls(float xRot, float yRot);
    void FireWeapon();
    // Toggles crouching; standing up is refused while something is above the head.
    void Crouch();
    // The next gun, wrapping round; returns its index.
    int32_t SwitchWeapon();
    // The gun at weaponNum, or the current one again when weaponNum is out of range.
    int32_t SwitchWeapon(int32_t weaponNum);
    void Interact(const std::string& interact);

    void onCreate() override;
    void onStart() override { EnableFPS(); }
    void onFrame() override;
    void onControllerContact(const ControllerHit& hit) override;

    static void describe(ClassBuilder<M_AgentControl>& c);

private:
    void touchBegan(const Touch& touch);
    void touchHeld(const Touch& touch);
    void touchEnded(const Touch& touch);
    // Puts the movement graphic under the finger, 50 m in front of the GUI camera.
    void placeJoystick(Vec2 screen);
};

}  // namespace shadeon::game

SHADEON_ENUM(shadeon::game::M_AgentControl::ControlType, "Computer", "Mobile");
SHADEON_ENUM(shadeon::game::M_AgentControl::StateOfAgent, "Playable", "Disabled", "Dead");
