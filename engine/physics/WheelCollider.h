#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

class RigidBody;

namespace detail {
struct WheelEntry;
class BulletBackend;
}  // namespace detail

// Where a wheel is and how it stands: its centre and its rotation (steering, then spin about the
// axle), in world space.
struct WheelPose {
    Vec3 position;
    Quat rotation;
};

// One wheel of a vehicle: a suspension that holds the nearest enabled, non-kinematic RigidBody on
// its object or a parent (the vehicle's body) above the ground, a tyre that drives, brakes and
// steers it, and the pose of the wheel for its model.
//
// The wheel's object marks where the suspension joins the body: the suspension hangs along the
// object's -y axis, the axle is its x axis and the wheel rolls forward along +z. Each fixed step
// the wheel casts a ray down its suspension (up to restLength + radius) against every
// non-trigger collider that is not part of its own vehicle and whose layer meets the body's;
// where it touches ground, the spring and damper push the body up at the contact and the tyre
// grips: the motor torque drives, the brake holds, and sideways sliding is resisted, each up to
// friction times the wheel's load. A wheel in the air hangs at its rest length and spins down.
// Wheels of one body make one vehicle, stepped in the physics step (Bullet's raycast vehicle);
// while it has wheels the body never falls asleep. A body standing still on braked wheels stays
// put on a slope its brakes and grip can hold; standing still across a slope, its tyres hold it
// sideways within their grip. A wheel under no usable body does nothing; a wheel
// finds its body at the next physics step. The spin follows the ground the wheel's mount passed
// over in each step. The transform's scale does not apply to the wheel.
//
// Data fields: "radius", "suspensionRestLength", "suspensionTravel", "suspensionStiffness",
// "suspensionDamping", "friction", "motorTorque", "brakeTorque", "steerAngle". Readings: "rpm",
// "isGrounded", "suspensionLength".
class WheelCollider final : public Component {
public:
    static void describe(ClassBuilder<WheelCollider>& c) {
        c.name("WheelCollider");
        c.field("radius", &WheelCollider::radius_).field("suspensionRestLength", &WheelCollider::restLength_);
        c.field("suspensionTravel", &WheelCollider::travel_).field("suspensionStiffness", &WheelCollider::stiffness_);
        c.field("suspensionDamping", &WheelCollider::damping_).field("friction", &WheelCollider::friction_);
        c.field("motorTorque", &WheelCollider::motorTorque_).field("brakeTorque", &WheelCollider::brakeTorque_);
        c.field("steerAngle", &WheelCollider::steerAngle_);
        c.reading("rpm", &WheelCollider::rpm).reading("isGrounded", &WheelCollider::isGrounded);
        c.reading("suspensionLength", &WheelCollider::suspensionLength);
    }

    // ---- shape and suspension (read every step; values out of their limits count as the limit)
    // [Unit: m] [Limit: >= 0.01]
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    // Length of the unloaded suspension, from the wheel's object to the wheel's centre.
    // [Unit: m] [Limit: >= 0]
    float suspensionRestLength() const { return restLength_; }
    void setSuspensionRestLength(float length) { restLength_ = length; }
    // How far the suspension compresses below its rest length at most. [Unit: m] [Limit: >= 0]
    float suspensionTravel() const { return travel_; }
    // Spring force per metre of compression. [Unit: N/m] [Limit: >= 0]
    float suspensionStiffness() const { return stiffness_; }
    void setSuspensionStiffness(float stiffness) { stiffness_ = stiffness; }
    // Damper force per metre per second of suspension speed; more than one step can take (the
    // body's mass over the step, shared by its wheels) counts as that, and the vehicle's dampers
    // all give less where they would rock the body from side to side (or pitch it) from one step
    // to the next. [Unit: N s/m] [Limit: >= 0]
    float suspensionDamping() const { return damping_; }
    // Grip of the tyre: the largest driving, braking and sideways force is friction times the
    // wheel's load. [Unit: none] [Limit: >= 0]
    float friction() const { return friction_; }
    void setFriction(float friction) { friction_ = friction; }

    // ---- what drives it (applied in every physics step)
    // Torque on the axle; positive rolls the wheel forward (+z). Ignored while the wheel brakes.
    // [Unit: N m]
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque) { motorTorque_ = torque; }
    // Torque holding the wheel against rolling; above 0 it wins over the motor.
    // [Unit: N m] [Limit: >= 0]
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque) { brakeTorque_ = torque; }
    // Turn of the wheel about its object's y axis; positive steers towards +x.
    // [Unit: degrees] [Limit: -89 … 89]
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees) { steerAngle_ = degrees; }

    // ---- state after the last physics step
    // Rotation speed, positive rolling forward. [Unit: revolutions per minute]
    float rpm() const;
    // True when the wheel touched the ground in the last step.
    bool isGrounded() const;
    // From the wheel's object to the wheel's centre along the suspension; the rest length while
    // the wheel takes no part. [Unit: m]
    float suspensionLength() const;
    // What the suspension pushes with: the share of the vehicle's weight on this wheel. [Unit: N]
    float load() const { return load_; }
    // Total spin about the axle, in [0, 360). [Unit: degrees]
    float spinAngle() const;
    // The wheel's centre and rotation now: the suspension length and spin of the last step on
    // the wheel object's current pose, turned by the steer angle.
    WheelPose pose() const;

    // The body the wheel holds up, or null while it takes no part (also before its first step).
    RigidBody* attachedBody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::BulletBackend;

    float radius_ = 0.35f;
    float restLength_ = 0.3f;
    float travel_ = 0.2f;
    float stiffness_ = 20000.0f;
    float damping_ = 1500.0f;
    float friction_ = 1.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    // State of the last step, kept here so that it outlives the wheel leaving its vehicle.
    float length_ = -1.0f;  // below 0: hanging at rest
    float spin_ = 0.0f;     // [Unit: rad] in [0, 2 pi)
    float spinSpeed_ = 0.0f;  // [Unit: rad/s]
    bool grounded_ = false;
    float load_ = 0.0f;  // [Unit: N] the suspension's push
    detail::WheelEntry* entry_ = nullptr;
};

}  // namespace shadeon
