/*
 * Turns the stored forward, brake and steering inputs into torques and angles for the wheel
 * colliders. Each fixed step first resets and steers all wheels, then gives torque to the driven
 * ones, and moves the wheel models along the way.
 */
#include "vehicles/M_VehicleMotor.h"

#include <algorithm>
#include <cmath>

namespace shadeon::game {

void M_VehicleMotor::InputRotation(float value) {
    // NaN is caught separately because std::clamp would let it through.
    inputRotation_ = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

float M_VehicleMotor::driveTorque() const {
    if (inputBrake || std::isnan(inputMoveDirection.z)) return 0;
    return vehicleControls.motorTorque * std::clamp(inputMoveDirection.z, -1.0f, 1.0f);
}

float M_VehicleMotor::steerAngle() const {
    const Vec2 limits = vehicleControls.minMaxSteerAngle;
    // Each side scales its own limit, so the two may differ. With limits -20 and 20, input 0.5
    // gives 10 and input -0.5 gives 0.5 * -20 = -10 degrees.
    return inputRotation_ >= 0 ? inputRotation_ * limits.y : -inputRotation_ * limits.x;
}

void M_VehicleMotor::placeModel(const Wheel& w) {
    const WheelCollider* collider = w.wheel;
    Transform* model = w.trans;
    if (!collider || !model) return;
    const WheelPose pose = collider->pose();
    model->setPositionAndRotation(pose.position, pose.rotation);
}

void M_VehicleMotor::brakeAndSteer(std::vector<Wheel>& wheels, bool front) const {
    const float brake = inputBrake ? std::max(vehicleControls.brakeTorque, 0.0f) : 0.0f;
    const float steer = front ? steerAngle() : 0.0f;
    for (Wheel& w : wheels)
        if (WheelCollider* collider = w.wheel) {
            collider->setBrakeTorque(brake);
            collider->setSteerAngle(steer);
            // Clears the last step's torque, so back wheels stop driving when the axle setting
            // changes to TwoWheel. For this reason brakeAndSteer has to run before
            // ApplyMotorTorque.
            collider->setMotorTorque(0);
        }
}

void M_VehicleMotor::ApplyMotorTorque(std::vector<Wheel>& wheels) {
    const float torque = driveTorque();
    for (Wheel& w : wheels) {
        WheelCollider* collider = w.wheel;
        if (!collider) continue;
        collider->setMotorTorque(torque);
        placeModel(w);
    }
}

void M_VehicleMotor::onFixedStep() {
    brakeAndSteer(frontWheels, true);
    brakeAndSteer(backWheels, false);
    ApplyMotorTorque(frontWheels);
    if (vehicleControls.driveAxle == DriveAxle::FourWheel) {
        ApplyMotorTorque(backWheels);
    } else {
        // Not driven, but their models still follow their wheels.
        for (const Wheel& w : backWheels) placeModel(w);
    }
}

}  // namespace shadeon::game
