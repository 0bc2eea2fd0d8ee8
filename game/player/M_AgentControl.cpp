/*
 * Turns keyboard and mouse or touch input into walking, looking, jumping, firing and crouching.
 * onCreate finds the components, then EnableFPS, run at start, selects a gun and the control mode.
 * Each frame reads one input source, whose results meet in MoveCharacter, CameraControls,
 * FireWeapon and Crouch, and then passes on the controller's velocity. The motor gets the walk
 * direction turned by the body's rotation, while the gun and generic camera get it unturned. The
 * finger fields tie a touch to a zone from its beginning to its end.
 */
#include "player/M_AgentControl.h"

#include "core/Application.h"
#include "core/World.h"
#include "input/Input.h"
#include "math/Scalar.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/ControllerHit.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "player/CrouchSteps.h"
#include "player/M_Agent_Regular.h"
#include "player/M_CharacterMotor.h"
#include "player/M_CrouchControl.h"
#include "player/M_GenericCamera.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "weapons/M_GenericGun.h"

namespace shadeon::game {

namespace {
// Marks a zone that no finger owns. The field defaults in the header repeat the number and must
// stay equal to it, or a fresh zone would count as taken.
constexpr int32_t kFreeFinger = 1111;

// A zone that some finger owns is held by this touch. A free zone matches no touch, whatever id
// the device gave it.
bool ownedBy(int32_t zoneFinger, int32_t touchFinger) { return zoneFinger != kFreeFinger && zoneFinger == touchFinger; }

// Acts on the object that carries the collider, not on the collider alone; an unset zone is
// skipped.
void setZoneActive(const Ref<Collider>& zone, bool on) {
    if (Collider* c = zone.get()) c->object().setActive(on);
}

void setRendererOn(const Ref<Transform>& t, bool on) {
    if (Transform* tr = t.get())
        if (Renderer* r = tr->object().getComponent<Renderer>()) r->setEnabled(on);
}
}  // namespace

// References that onCreate looks up, such as motor, gunsList and camComp, are left out, since they
// are found anew for each agent.
void M_AgentControl::describe(ClassBuilder<M_AgentControl>& c) {
    using A = M_AgentControl;
    c.name("M_AgentControl").base<Behaviour>();
    c.field("fireBtn", &A::fireBtn).field("dPad", &A::dPad).field("joystickGraphic", &A::joystickGraphic);
    c.field("switchWeaponsBtn", &A::switchWeaponsBtn).field("jumpBtn", &A::jumpBtn);
    c.field("sprintBtn", &A::sprintBtn).field("crouchBtn", &A::crouchBtn).field("guiCam", &A::guiCam);
    c.field("camObj", &A::camObj).field("mainObj", &A::mainObj).field("radiusForDPad", &A::radiusForDPad);
    c.field("rotatePlayerDivider", &A::rotatePlayerDivider).field("sensitivityX", &A::sensitivityX);
    c.field("sensitivityY", &A::sensitivityY).field("minimumX", &A::minimumX).field("maximumX", &A::maximumX);
    c.field("minimumY", &A::minimumY).field("maximumY", &A::maximumY).field("rotationY", &A::rotationY);
    c.field("finger_dPad", &A::finger_dPad).field("finger_fireBtn", &A::finger_fireBtn);
    c.field("finger_rotateControls", &A::finger_rotateControls).field("finger_jumpBtn", &A::finger_jumpBtn);
    c.field("currentGunNum", &A::currentGunNum).field("controls", &A::controls);
    c.field("dPadDown", &A::dPadDown).field("firePadDown", &A::firePadDown).field("isCrouching", &A::isCrouching);
    c.handler("EnableFPS", &A::EnableFPS).handler("DisableFPS", &A::DisableFPS);
    c.handler("FireWeapon", &A::FireWeapon).handler("Crouch", &A::Crouch);
    c.handler("Interact", &A::Interact);
}

void M_AgentControl::onCreate() {
    obj = &object();
    trans = &transform();
    contr = object().getComponent<CharacterController>();
    // Cleared first so that a repeated call cannot list a gun twice. The order found here decides
    // the index each gun has in SwitchWeapon.
    gunsList.clear();
    for (M_GenericGun* gun : object().getComponentsInChildren<M_GenericGun>()) gunsList.emplace_back(gun);
    motor = object().getComponent<KONGZHI::M_CharacterMotor>();
    camComp = object().getComponentInChildren<M_GenericCamera>();
    crouchComp = object().getComponentInChildren<M_CrouchControl>();
}

void M_AgentControl::onFrame() {
    if (controls == ControlType::Mobile) FingerInput();
    else KeyboardInput();
    ControllerVelocityUpdate();
}

void M_AgentControl::onControllerContact(const ControllerHit& hit) {
    if (M_GenericGun* gun = currentGun.get()) gun->Impact(hit.moveDirection);
    if (M_GenericCamera* cam = camComp.get()) cam->Impact(hit.moveDirection);
    // A ladder is recognised by the exact object name. Each contact renews the time stamp, which
    // keeps the motor climbing until contacts stop.
    if (hit.collider && hit.collider->object().name() == "Ladder" && motor) {
        motor->ladder.onLadder = true;
        motor->ladder.counter = static_cast<float>(time().gameTime());
    }
    // Loose objects the character walks into are shoved along the walk; not while stepping down
    // steeply onto them.
    RigidBody* body = hit.collider ? hit.collider->attachedBody() : nullptr;
    // A moveDirection of (0.6, -0.2, 0.8) sets the body's velocity to (1.2, 0, 1.6), replacing
    // what it had; with y at -0.5 the body is left alone.
    if (body && !body->isKinematic() && hit.moveDirection.y >= -0.3f)
        body->setVelocity(Vec3{hit.moveDirection.x, 0, hit.moveDirection.z} * 2);
}

void M_AgentControl::EnableFPS() {
    // Fills currentGun, which onCreate leaves unset. Without guns it stays null and the gun calls
    // are skipped.
    SwitchWeapon(currentGunNum);
    if (M_GenericGun* gun = currentGun.get()) gun->EnableWeapon();
    if (M_GenericCamera* cam = camComp.get()) cam->EnableCamera(nullptr);
    // Must come before the zones are switched, as they follow the final mode. Off a phone the
    // configured mode stands, so Mobile can also be chosen there.
    if (app().isMobile()) controls = ControlType::Mobile;
    const bool mobile = controls == ControlType::Mobile;
    setZoneActive(fireBtn, mobile);
    setZoneActive(dPad, mobile);
    if (mobile) setRendererOn(joystickGraphic, false);
    else if (joystickGraphic) joystickGraphic->object().setActive(false);
    setZoneActive(switchWeaponsBtn, mobile);
    setZoneActive(jumpBtn, mobile);
    setZoneActive(sprintBtn, mobile);
    setZoneActive(crouchBtn, mobile);
}

// Keeps currentGunNum, so a later EnableFPS selects the same gun again.
void M_AgentControl::DisableFPS() {
    if (M_GenericGun* gun = currentGun.get()) gun->DisableWeapon();
    if (M_GenericCamera* cam = camComp.get()) cam->DisableCamera();
}

void M_AgentControl::KeyboardInput() {
    const Input& input = world().service<Input>();
    // Called even when the axes are zero, which is what clears the motor's direction once the keys
    // are released.
    MoveCharacter({input.axis("Horizontal"), 0, input.axis("Vertical")});
    motor->inputJump = input.button("Jump");
    // Axis values are scaled by sensitivity alone, not by frame time: a "Mouse X" of 0.5 at
    // sensitivity 15 yaws by 7.5 degrees.
    CameraControls(input.axis("Mouse X") * sensitivityX, input.axis("Mouse Y") * sensitivityY);
    if (input.mouseButtonDown(0)) FireWeapon();
    if (input.keyDown(Key::C)) Crouch();
}

void M_AgentControl::FingerInput() {
    const Input& input = world().service<Input>();
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Began) touchBegan(touch);
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) touchHeld(touch);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) touchEnded(touch);
    }
}

// Casts a ray from the GUI camera through the touch, so a zone is found only within the camera's
// far clip and on the default raycast layers. Without that camera or a physics world nothing is
// hit, and the touch can only look.
void M_AgentControl::touchBegan(const Touch& touch) {
    Collider* hit = nullptr;
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    if (Camera* cam = guiCam.get(); cam && physics) {
        RayHit hitInfo;
        const Ray ray = cam->screenPointToRay({touch.position.x, touch.position.y, 0});
        if (physics->rayCast(ray, hitInfo, cam->farClip, PhysicsWorld::kDefaultRaycastLayers)) hit = hitInfo.collider;
    }
    if (!hit) {
        // The first finger off the zones keeps the look; a second one is ignored until the first
        // ends.
        if (finger_rotateControls == kFreeFinger) finger_rotateControls = touch.fingerId;
        return;
    }
    // Each owned zone is claimed only while free, so a second finger on it cannot take it over.
    if (hit == fireBtn.get() && finger_fireBtn == kFreeFinger) finger_fireBtn = touch.fingerId;
    if (hit == dPad.get() && finger_dPad == kFreeFinger) {
        finger_dPad = touch.fingerId;
        // Movement is measured from where the finger landed, not from the zone's centre, so
        // touching down gives no movement by itself.
        dPadDown = touch.position;
        placeJoystick(touch.position);
        if (joystickGraphic) joystickGraphic->object().setActive(true);
    }
    if (hit == jumpBtn.get() && finger_jumpBtn == kFreeFinger) {
        finger_jumpBtn = touch.fingerId;
        motor->inputJump = true;
    }
    // Crouch toggles, so it acts on the first contact only and records no owner; holding the
    // finger does not repeat it.
    if (hit == crouchBtn.get()) Crouch();
}

void M_AgentControl::touchHeld(const Touch& touch) {
    // Repeats on each frame the finger stays down, whereas the mouse fires once per press.
    if (ownedBy(finger_fireBtn, touch.fingerId)) FireWeapon();
    if (ownedBy(finger_dPad, touch.fingerId)) {
        // With a radius of 100, a finger 50 px to the right gives x = 0.5, and 250 px is clamped
        // to 1. Screen height becomes z, so sliding up walks forward.
        const float x = clamp((touch.position.x - dPadDown.x) / radiusForDPad, -1.0f, 1.0f);
        const float z = clamp((touch.position.y - dPadDown.y) / radiusForDPad, -1.0f, 1.0f);
        MoveCharacter({x, 0, z});
        placeJoystick(touch.position);
    }
    if (ownedBy(finger_rotateControls, touch.fingerId)) {
        // The look keeps its feel on any screen: deltas are measured against 960 x 640 pixels.
        const Input& input = world().service<Input>();
        // On a 1920 pixel wide screen qx is 2, so with a divider of 3 a 12 px drag turns 2
        // degrees, as 6 px does at 960.
        const float qx = static_cast<float>(input.screenWidth()) / 960.0f;
        const float qy = static_cast<float>(input.screenHeight()) / 640.0f;
        CameraControls(touch.deltaPosition.x / (rotatePlayerDivider * qx),
                       touch.deltaPosition.y / (rotatePlayerDivider * qy));
    }
    if (ownedBy(finger_jumpBtn, touch.fingerId)) motor->inputJump = true;
}

void M_AgentControl::touchEnded(const Touch& touch) {
    if (ownedBy(finger_fireBtn, touch.fingerId)) finger_fireBtn = kFreeFinger;
    if (ownedBy(finger_dPad, touch.fingerId)) {
        finger_dPad = kFreeFinger;
        // No later touch event of this finger will reach the motor, so the zero is sent here;
        // otherwise the last direction would remain.
        MoveCharacter(Vec3::zero());
        dPadDown = Vec2{};
        setRendererOn(joystickGraphic, false);
    }
    if (ownedBy(finger_rotateControls, touch.fingerId)) {
        finger_rotateControls = kFreeFinger;
        // Turns nothing, but gives the gun and camera a zero look change in place of the last one.
        CameraControls(0, 0);
    }
    if (ownedBy(finger_jumpBtn, touch.fingerId)) {
        finger_jumpBtn = kFreeFinger;
        motor->inputJump = false;
    }
}

void M_AgentControl::placeJoystick(Vec2 screen) {
    if (!joystickGraphic || !guiCam) return;
    joystickGraphic->setPosition(guiCam->screenToWorldPoint({screen.x, screen.y, 50}));
}

void M_AgentControl::ControllerVelocityUpdate() {
    if (!contr) return;
    const Vec3 velocity = contr->velocity();
    if (M_GenericGun* gun = currentGun.get()) gun->MovementVector(velocity);
    if (M_GenericCamera* cam = camComp.get()) cam->MovementVector(velocity);
}

// The shaped length is the square of the input's length, capped at 1: an input of 0.5 gives speed
// 0.25, and a diagonal (1, 0, 1) gives 1. Needs the motor, while gun and camera may be missing.
void M_AgentControl::MoveCharacter(Vec3 movement) {
    const Vec3 shaped = KONGZHI::M_Agent_Regular::shapeMovement(movement);
    const float speed = shaped.length();
    motor->inputMoveDirection = trans->rotation() * shaped;
    if (M_GenericGun* gun = currentGun.get()) {
        gun->InputVectorMove(shaped);
        gun->MovementSpeed(speed);
    }
    if (M_GenericCamera* cam = camComp.get()) {
        cam->InputVectorMove(shaped);
        cam->MovementSpeed(speed);
    }
}

// The body takes the yaw and camObj the pitch, so walking direction follows the yaw only. With
// rotationY at 55 and a limit of 60, a yRot of 10 stops at 60 and sets a local x angle of -60.
void M_AgentControl::CameraControls(float xRot, float yRot) {
    trans->rotate({0, xRot, 0}, Space::Self);
    rotationY = clamp(rotationY + yRot, minimumY, maximumY);
    camObj->setLocalEuler({-rotationY, 0, 0});
    // The gun and camera get the requested change, ordered pitch then yaw, even where the clamp
    // held the pitch back.
    if (M_GenericGun* gun = currentGun.get()) gun->InputVectorRot({yRot, xRot, 0});
    if (M_GenericCamera* cam = camComp.get()) cam->InputVectorRot({yRot, xRot, 0});
    motor->ladder.camRot = -rotationY;
}

void M_AgentControl::FireWeapon() {
    // Either part may be missing: the level may carry no gun or no generic camera.
    if (M_GenericGun* gun = currentGun.get()) gun->FireWeapon();
    if (M_GenericCamera* cam = camComp.get()) cam->FireWeapon();
}

void M_AgentControl::Crouch() {
    if (isCrouching) {
        // Returns before any state changes, so the agent remains crouched and the next press tries
        // again.
        if (crouchHeadRoomBlocked(trans, contr)) return;
        crouchComp->mainToPos = 0.5f;
        crouchComp->contrSizeTo = 2;
        isCrouching = false;
    } else {
        crouchComp->mainToPos = 0;
        crouchComp->contrSizeTo = 1;
        isCrouching = true;
    }
}

int32_t M_AgentControl::SwitchWeapon() {
    if (gunsList.empty()) return currentGunNum;
    ++currentGunNum;
    // With three guns, index 2 steps to 3 and wraps to 0.
    if (currentGunNum >= static_cast<int32_t>(gunsList.size())) currentGunNum = 0;
    currentGun = gunsList[static_cast<std::size_t>(currentGunNum)];
    if (currentGun) currentGun->EnableWeapon();
    return currentGunNum;
}

int32_t M_AgentControl::SwitchWeapon(int32_t weaponNum) {
    // With three guns and gun 1 current, asking for 7 leaves the index at 1, and gun 1 is enabled
    // again.
    if (weaponNum >= 0 && weaponNum < static_cast<int32_t>(gunsList.size())) currentGunNum = weaponNum;
    // Without guns there is nothing to select: the index stays as it is.
    if (currentGunNum < 0 || currentGunNum >= static_cast<int32_t>(gunsList.size())) return currentGunNum;
    currentGun = gunsList[static_cast<std::size_t>(currentGunNum)];
    if (currentGun) currentGun->EnableWeapon();
    return currentGunNum;
}

void M_AgentControl::Interact(const std::string& interact) {
    if (M_GenericGun* gun = currentGun.get()) gun->StringEvent(interact);
    if (M_GenericCamera* cam = camComp.get()) cam->StringEvent(interact);
}

}  // namespace shadeon::game
