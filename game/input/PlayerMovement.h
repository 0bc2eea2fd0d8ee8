#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace shadeon::game {

// Walks a rigid body with the "Horizontal" and "Vertical" axes relative to a view, keeps it upright
// against a configurable gravity (which it applies itself) and jumps on "Jump" when grounded. A zero
// gravity has no "up": the body then keeps its rotation and never counts as grounded.
class PlayerMovement : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::Transform> LookTransform;
    shadeon::Vec3 Gravity{0, -9.81f, 0};  // [Unit: m/s²] also the "down" direction
    float RotationRate = 0.1f;            // fraction turned toward upright per physics step
    float Velocity = 8;                   // [Unit: m/s]
    float GroundControl = 1;              // [Unit: m/s] largest velocity change per step on the ground
    float AirControl = 0.2f;              // the same in the air
    float JumpVelocity = 5;               // [Unit: m/s]
    float GroundHeight = 1.1f;            // [Unit: m] length of the ground probe

    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    bool jumpPending() const { return jump; }

    static void describe(shadeon::ClassBuilder<PlayerMovement>& c) {
        c.name("PlayerMovement").base<shadeon::Behaviour>();
        c.field("LookTransform", &PlayerMovement::LookTransform).field("Gravity", &PlayerMovement::Gravity);
        c.field("RotationRate", &PlayerMovement::RotationRate).field("Velocity", &PlayerMovement::Velocity);
        c.field("GroundControl", &PlayerMovement::GroundControl).field("AirControl", &PlayerMovement::AirControl);
        c.field("JumpVelocity", &PlayerMovement::JumpVelocity).field("GroundHeight", &PlayerMovement::GroundHeight);
    }

private:
    bool jump = false;
};

}  // namespace shadeon::game
