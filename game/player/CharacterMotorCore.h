#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "math/Vec3.h"
#include "physics/CharacterController.h"
#include "physics/ControllerHit.h"
#include "player/CharacterMotorJumping.h"
#include "player/CharacterMotorMovingPlatform.h"
#include "player/CharacterMotorSliding.h"
#include "player/LadderControls.h"
#include "player/WaterControls.h"

namespace shadeon::game {

// The character motor's one algorithm, shared by the plain motor (O_CharacterMotor) and the
// component motor (KONGZHI::M_CharacterMotor). Each movement step turns `inputMoveDirection`
// and `inputJump` into one move of `controller`: velocity changes limited by acceleration,
// gravity up to a terminal fall speed, jumps that rise higher while the input is held, sliding
// on ground steeper than the slope limit, riding moving ground, and ground detection from the
// contacts the move reports. Ladder and water movement replace that step while they are on.
//
// The two forms differ in their movement record (the component's speed limits are class-wide),
// in how the landing correction waits for the ground's velocity, and in the messages the
// component sends; those are the hooks below.
//
// Every step needs `tr` and `controller`; without them it throws MissingReferenceError, which
// the owner's guard discards.
template <class Movement>
class CharacterMotorCore {
public:
    bool canControl = true;      // false: no input, no jump, no velocity change in the air
    bool useFixedUpdate = true;  // true: movement runs in the fixed step, false: in the frame step
    bool isOn = true;            // false: both steps do nothing
    shadeon::Vec3 inputMoveDirection;        // desired direction, world space, length 0..1, horizontal
    shadeon::Vec3 actualInputMoveDirection;  // the same in the player's own frame (steers swimming)
    bool inputJump = false;                  // the jump input is held
    Movement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;
    bool grounded = true;
    shadeon::Vec3 groundNormal;      // normal of the ground touched in the last move; zero when none
    shadeon::Vec3 lastGroundNormal;  // groundNormal after the previous move
    shadeon::Ref<shadeon::Transform> tr;
    shadeon::Ref<shadeon::CharacterController> controller;
    LadderControls ladder;
    WaterControls waterControls;

    CharacterMotorCore() = default;
    CharacterMotorCore(const CharacterMotorCore&) = default;
    CharacterMotorCore& operator=(const CharacterMotorCore&) = default;
    virtual ~CharacterMotorCore() = default;

    void Init() {}
    // The frame step: ends climbing after the ladder timeout, then moves unless movement runs
    // in the fixed step.
    void onFrame();
    // The fixed step: measures the velocity of the ground being ridden, then moves when
    // movement runs in the fixed step.
    void onFixedStep();
    // One contact of a controller move; the flattest contact met while moving down is ground.
    void OnControllerColliderHit(const shadeon::ControllerHit& hit);

    // The movement step. A step of zero length (game time stopped) does nothing.
    void UpdateFunction();
    shadeon::Vec3 ApplyInputVelocityChange(shadeon::Vec3 velocity);
    shadeon::Vec3 ApplyGravityAndJumping(shadeon::Vec3 velocity);
    // [Unit: m/s] world space.
    shadeon::Vec3 GetDesiredHorizontalVelocity();
    // Top speed for a direction in the character's frame: an ellipse with the sideways speed
    // across and the forward or backward speed along; independent of the direction's length,
    // 0 for a zero direction. [Unit: m/s]
    float MaxSpeedInDirection(shadeon::Vec3 desiredMovementDirection) const;
    // hVelocity turned into the ground plane, keeping its length.
    shadeon::Vec3 AdjustGroundVelocityToNormal(shadeon::Vec3 hVelocity, shadeon::Vec3 groundNormal) const;
    // [Unit: m/s^2]
    float GetMaxAcceleration(bool grounded) const;
    // The launch speed that reaches the height. [Unit: m/s] [Limit: targetJumpHeight >= 0]
    float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    // The ground is steeper than the controller's slope limit (also true while no ground is known).
    bool TooSteep() const;
    bool IsGroundedTest() const;
    bool MoveWithPlatform() const;
    // Starts the landing correction: the ground's velocity is taken out of the measured one,
    // at once or, on new ground, once that ground's velocity is known.
    void SubtractNewPlatformVelocity();
    void LadderMovement();
    void WaterMovement();
    // Sliding down too-steep ground with sliding enabled.
    bool IsSliding() const;

protected:
    // New ground: wait two fixed steps, then one frame more if still grounded on that ground,
    // then call finishLandingCorrection().
    virtual void awaitPlatformVelocity() = 0;
    void finishLandingCorrection() { movement.velocity -= movingPlatform.platformVelocity; }
    // "OnJump", "OnFall", "OnLand".
    virtual void sendMotorMessage(const char* /*name*/) {}
    // Run at the end of every frame and fixed step, whether or not the motor is on.
    virtual void afterFrameStep() {}
    virtual void afterFixedStep() {}

    const shadeon::Time& clock() const;

    // The designer-visible fields, for the describe() of both forms. The component form takes
    // `tr` and `controller` from its own object, so it leaves them out.
    template <class Owner>
    static void describeMotorFields(shadeon::FieldBuilder<Owner>& b, bool withReferences) {
        using C = CharacterMotorCore;
        b.field("canControl", &C::canControl).field("useFixedUpdate", &C::useFixedUpdate).field("isOn", &C::isOn);
        b.field("inputMoveDirection", &C::inputMoveDirection);
        b.field("actualInputMoveDirection", &C::actualInputMoveDirection).field("inputJump", &C::inputJump);
        b.field("movement", &C::movement).field("jumping", &C::jumping).field("movingPlatform", &C::movingPlatform);
        b.field("sliding", &C::sliding).field("grounded", &C::grounded).field("groundNormal", &C::groundNormal);
        b.field("lastGroundNormal", &C::lastGroundNormal);
        if (withReferences) b.field("tr", &C::tr).field("controller", &C::controller);
        b.field("ladder", &C::ladder).field("waterControls", &C::waterControls);
    }

private:
    void movementStep();
    void trackPlatformVelocity();
    bool transfersOnLeaving() const;
    float now() const;
    // [Unit: s] how long holding the input keeps cancelling gravity.
    float extraHeightWindow() const;
};

}  // namespace shadeon::game
