#pragma once
#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "math/Vec3.h"

namespace shadeon::game {

// The floating motor: a vehicle on a rigid body that hovers over whatever lies under its origin
// and moves along its own axes by its input. Every fixed step a ray down from the object's origin
// (triggers ignored, up to twice the hover height) finds the ground; within that reach a spring
// holds the body at the hover height against gravity, and beyond it the body falls. The input
// accelerates it in its own frame (x sideways, y up, z forward). Without a rigid body it does
// nothing.
class M_FloatingVehicleMotor : public Behaviour {
public:
    // Desired movement in the vehicle's frame, each part -1 … 1 (a longer vector counts as length 1).
    Vec3 inputMoveDirection;
    // Acceleration at full input. [Unit: m/s^2] [Limit: >= 0]
    float thrust = 10;
    // Height of the object's origin above the ground. [Unit: m] [Limit: > 0]
    float hoverHeight = 1;
    // Upward acceleration per metre below the hover height. [Unit: 1/s^2]
    float hoverStiffness = 40;
    // Vertical speed taken out per second while hovering. [Unit: 1/s]
    float hoverDamping = 10;

    // True when the last step found ground within reach.
    bool isHovering() const { return hovering_; }

    void onFixedStep() override;

    static void describe(ClassBuilder<M_FloatingVehicleMotor>& c) {
        c.name("M_FloatingVehicleMotor").base<Behaviour>();
        c.field("inputMoveDirection", &M_FloatingVehicleMotor::inputMoveDirection);
        c.field("thrust", &M_FloatingVehicleMotor::thrust).field("hoverHeight", &M_FloatingVehicleMotor::hoverHeight);
        c.field("hoverStiffness", &M_FloatingVehicleMotor::hoverStiffness);
        c.field("hoverDamping", &M_FloatingVehicleMotor::hoverDamping);
        c.reading("isHovering", &M_FloatingVehicleMotor::isHovering);
    }

private:
    bool hovering_ = false;
};

}  // namespace shadeon::game
