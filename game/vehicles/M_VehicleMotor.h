#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/FieldCodec.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "physics/WheelCollider.h"

namespace shadeon::game {

// The wheeled motor: every fixed step it hands its inputs to its wheel colliders and puts each
// wheel's model where its wheel stands. The driven wheels (the front ones, or all four) get
// the motor torque times the forward input; the front wheels steer by the steering input within
// the steering limits; while the brake input is on every wheel brakes and none is driven.
class M_VehicleMotor : public Behaviour {
public:
    enum class DriveAxle { FourWheel = 0, TwoWheel = 1 };

    struct VehicleControls {
        // Torque on every driven wheel at full forward input. [Unit: N m]
        float motorTorque = 1;
        // Torque on every wheel while braking. [Unit: N m] [Limit: >= 0]
        float brakeTorque = 1000;
        // Steering at full left (x) and full right (y) input. [Unit: degrees]
        Vec2 minMaxSteerAngle{-20, 20};
        DriveAxle driveAxle = DriveAxle::TwoWheel;

        static void describe(RecordBuilder<VehicleControls>& r) {
            r.field("motorTorque", &VehicleControls::motorTorque).field("brakeTorque", &VehicleControls::brakeTorque);
            r.field("minMaxSteerAngle", &VehicleControls::minMaxSteerAngle).field("driveAxle", &VehicleControls::driveAxle);
        }
    };

    // One wheel: its collider and its visible model, which the motor places on the wheel's pose
    // (the model's own children show the tyre around its local x axis).
    struct Wheel {
        Ref<WheelCollider> wheel;
        Ref<Transform> trans;

        static void describe(RecordBuilder<Wheel>& r) { r.field("wheel", &Wheel::wheel).field("trans", &Wheel::trans); }
    };

    // Desired movement in the vehicle's frame; z is the forward input (-1 … 1, beyond counts as
    // the limit), negative driving backwards.
    Vec3 inputMoveDirection;
    bool inputBrake = false;
    VehicleControls vehicleControls;
    std::vector<Wheel> frontWheels;
    std::vector<Wheel> backWheels;

    // Steering input, kept in -1 … 1 (left … right).
    float InputRotation() const { return inputRotation_; }
    void InputRotation(float value);

    // Sets each wheel's motor torque to the drive torque (none while braking), then places its
    // model on the wheel's pose. Wheels without a collider are skipped; a wheel without a model
    // is driven all the same.
    void ApplyMotorTorque(std::vector<Wheel>& wheels);
    // The torque each driven wheel gets now. [Unit: N m]
    float driveTorque() const;
    // The front wheels' steer angle for the steering input now. [Unit: degrees]
    float steerAngle() const;

    void onFixedStep() override;

    static void describe(ClassBuilder<M_VehicleMotor>& c) {
        c.name("M_VehicleMotor").base<Behaviour>();
        c.field("inputMoveDirection", &M_VehicleMotor::inputMoveDirection).field("inputBrake", &M_VehicleMotor::inputBrake);
        c.field("vehicleControls", &M_VehicleMotor::vehicleControls);
        c.field("frontWheels", &M_VehicleMotor::frontWheels).field("backWheels", &M_VehicleMotor::backWheels);
        c.reading("inputRotation", &M_VehicleMotor::readInputRotation);
    }

private:
    float readInputRotation() const { return inputRotation_; }
    // Brakes, steers (front wheels) and places the models of wheels that get no torque this step.
    void brakeAndSteer(std::vector<Wheel>& wheels, bool front) const;
    static void placeModel(const Wheel& w);

    float inputRotation_ = 0;
};

}  // namespace shadeon::game

SHADEON_ENUM(shadeon::game::M_VehicleMotor::DriveAxle, "FourWheel", "TwoWheel");
