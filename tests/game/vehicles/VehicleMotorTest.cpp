// The wheeled motor on the garage's cart: torque to the driven wheels in every physics step,
// the brake, steering within its limits, and the wheel models on their wheels.
#include <cmath>

#include "GarageFixture.h"

namespace vehicletest {
namespace {

using shadeon::Quat;
using shadeon::Transform;
using shadeon::Vec3;
using shadeon::WheelCollider;
using shadeon::game::M_VehicleMotor;
using DriveAxle = M_VehicleMotor::DriveAxle;

// Writes the motor's settings and inputs directly, with no driver in the cart, steps the world by
// 0.02 s, and reads back what reached the wheel colliders, the wheel models and the body. The
// fixture has already let the cart settle on its wheels, so each test starts from a standing cart.
class VehicleMotorTest : public GarageTest {};

TEST_F(VehicleMotorTest, TheDrivenWheelsGetTheTorqueOfTheForwardInputInEveryStep) {
    struct Case {
        DriveAxle axle;
        float forward;
        bool brake;
        float front, back;  // torque each wheel gets
    };
    // Each driven wheel gets the full torque times the input, not a share of it: 150 x 0.5 = 75 on
    // all four. An input of 3 counts as 1, and the brake overrides the drive. The order matters
    // too: the TwoWheel case after a FourWheel one fails if the back wheels keep their old 75.
    const Case cases[] = {
        {DriveAxle::TwoWheel, 1, false, 150, 0},   {DriveAxle::FourWheel, 1, false, 150, 150},
        {DriveAxle::FourWheel, 0.5f, false, 75, 75}, {DriveAxle::TwoWheel, -1, false, -150, 0},
        {DriveAxle::FourWheel, 3, false, 150, 150}, {DriveAxle::FourWheel, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.axle == DriveAxle::TwoWheel ? "TwoWheel" : "FourWheel") << " input "
                                        << c.forward << (c.brake ? " braking" : ""));
        motor->vehicleControls.driveAxle = c.axle;
        motor->vehicleControls.motorTorque = 150;
        motor->inputMoveDirection = {0, 0, c.forward};
        motor->inputBrake = c.brake;
        // The inputs are written once and must hold over several steps, not just the first.
        for (int step = 0; step < 3; ++step) {
            frames(1, 0.02);  // one physics step
            for (const auto& w : motor->frontWheels) {
                EXPECT_FLOAT_EQ(w.wheel->motorTorque(), c.front);
                EXPECT_FLOAT_EQ(w.wheel->brakeTorque(), c.brake ? 1000 : 0);
            }
            for (const auto& w : motor->backWheels) {
                EXPECT_FLOAT_EQ(w.wheel->motorTorque(), c.back);
                EXPECT_FLOAT_EQ(w.wheel->brakeTorque(), c.brake ? 1000 : 0);
            }
        }
    }
}

TEST_F(VehicleMotorTest, ForwardInputDrivesTheCartAndTheBrakeStopsIt) {
    // The cart starts out parked with its brake on, which would cut the torque.
    motor->inputBrake = false;
    motor->inputMoveDirection = {0, 0, 1};
    const Vec3 start = cartPosition();
    float speed = 0;
    for (int step = 0; step < 50; ++step) {
        frames(1, 0.02);
        // Compared with the step before, so a single step without drive fails even if the final
        // distance is reached.
        EXPECT_GT(cartSpeed(), speed) << "step " << step;
        speed = cartSpeed();
    }
    EXPECT_GT(cartPosition().z - start.z, 3);
    EXPECT_NEAR(cartPosition().x, start.x, 1e-3f);

    // The forward input stays at 1, so the cart has to stop, and then stay put for another 1.2 s,
    // against a drive still being asked for.
    motor->inputBrake = true;
    frames(60, 0.02);
    EXPECT_NEAR(cartSpeed(), 0, 0.01f);
    const Vec3 stopped = cartPosition();
    frames(60, 0.02);
    EXPECT_NEAR((cartPosition() - stopped).length(), 0, 1e-3f);
}

TEST_F(VehicleMotorTest, TheSteeringInputStaysWithinOneAndTurnsTheFrontWheels) {
    // Uneven limits show which side an input scales with: 0.25 x 20 = 5 to the right, but 0.5 x
    // -30 = -15 to the left.
    motor->vehicleControls.minMaxSteerAngle = {-30, 20};
    struct Case {
        float written, stored, angle;
    };
    for (Case c : {Case{3, 1, 20}, Case{-2, -1, -30}, Case{0.25f, 0.25f, 5}, Case{-0.5f, -0.5f, -15}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.written);
        motor->InputRotation(c.written);
        // The limit applies on writing, so the stored value is already within one before any step;
        // the wheels take their angle in the step that follows.
        EXPECT_FLOAT_EQ(motor->InputRotation(), c.stored);
        frames(1, 0.02);
        for (const auto& w : motor->frontWheels) EXPECT_FLOAT_EQ(w.wheel->steerAngle(), c.angle);
        for (const auto& w : motor->backWheels) EXPECT_FLOAT_EQ(w.wheel->steerAngle(), 0);
    }
}

TEST_F(VehicleMotorTest, WheelModelsStandOnTheirWheelsDrivenOrNot) {
    // Leaves the back wheels without torque, so their models must follow wheels that merely roll.
    motor->vehicleControls.driveAxle = DriveAxle::TwoWheel;
    motor->InputRotation(0.5f);
    motor->inputBrake = false;
    motor->inputMoveDirection = {0.5f, 0, 1};
    frames(40, 0.02);
    // Each step places the models on the poses their wheels had when it began, on the body:
    // they ride along with the body through the step.
    for (const auto* list : {&motor->frontWheels, &motor->backWheels}) {
        // Every wheel gets a step of its own, with its pose taken just before it.
        for (const M_VehicleMotor::Wheel& w : *list) {
            const Transform& body = cart->transform();
            const shadeon::WheelPose before = w.wheel->pose();
            // The pose is kept relative to the body because the body moves during the step; `body`
            // is a reference, so the checks below put it back on the body's new pose.
            const Vec3 onBody = body.inverseTransformPoint(before.position);
            const Quat turnOnBody = body.rotation().inverse() * before.rotation;
            frames(1, 0.02);
            EXPECT_NEAR((w.trans->position() - body.transformPoint(onBody)).length(), 0, 1e-4f);
            EXPECT_TRUE(w.trans->rotation() == body.rotation() * turnOnBody);
            // On the ground, one radius above it, and turned by the drive.
            EXPECT_TRUE(w.wheel->isGrounded());
            EXPECT_GT(std::abs(w.wheel->spinAngle()), 1);
        }
    }
    // Steered front wheels, straight back wheels.
    const Quat bodyTurn = cart->transform().rotation();
    // In the body's frame a model's turn is its steering followed by its spin. Multiplying by the
    // opposite spin on the right leaves the steering. The model may lag the wheel's spin by one
    // step, but a small leftover turn about the axle shrinks x and z alike, so the angle from
    // atan2 stays the same.
    const Vec3 frontAhead = (bodyTurn.inverse() * motor->frontWheels[0].trans->rotation()) *
                            Quat::euler(-motor->frontWheels[0].wheel->spinAngle(), 0, 0) * Vec3::forward();
    // 57.29578 turns radians into degrees. Half steering giving 12.5 means a right limit of 25
    // degrees in the garage's cart.
    EXPECT_NEAR(std::atan2(frontAhead.x, frontAhead.z) * 57.29578f, 12.5f, 0.1f);
    const Vec3 backAhead = (bodyTurn.inverse() * motor->backWheels[0].trans->rotation()) *
                           Quat::euler(-motor->backWheels[0].wheel->spinAngle(), 0, 0) * Vec3::forward();
    // With the spin undone, any sideways part would be steering on a back wheel.
    EXPECT_NEAR(backAhead.x, 0, 1e-3f);
}

}  // namespace
}  // namespace vehicletest
