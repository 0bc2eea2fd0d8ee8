#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Vec3.h"

namespace shadeon {

class PhysicsWorld;

namespace detail {
struct BodyEntry;
class BulletBackend;
}  // namespace detail

// Makes its object move under the physics step. The colliders on the object and its children
// (down to any nested rigid body) form its shape; without any it is a point mass. Each fixed step
// the simulation advances once and writes the body's pose back to the transform. A kinematic body
// is moved by scripts (through its transform) and pushes dynamic bodies without being pushed.
// Data fields: "mass", "isKinematic", "useGravity", "freezeRotation", "drag", "angularDrag".
class RigidBody final : public Component {
public:
    static void describe(ClassBuilder<RigidBody>& c) {
        c.name("RigidBody");
        c.field("mass", &RigidBody::mass_).field("isKinematic", &RigidBody::kinematic_);
        c.field("useGravity", &RigidBody::useGravity_).field("freezeRotation", &RigidBody::freezeRotation_);
        c.field("drag", &RigidBody::drag_).field("angularDrag", &RigidBody::angularDrag_);
    }

    // [Unit: kg] [Limit: > 0; smaller values are raised to 0.0001]
    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Keeps the body from turning under contacts and forces.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    // Speed lost per second: velocity shrinks by exp(-drag * t). [Unit: 1/s] [Limit: >= 0]
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }

    // [Unit: m/s, world]
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Rotation speed about each world axis. [Unit: rad/s]
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);

    // Forces act during the next physics step only. Forces, torques and impulses do nothing to a
    // kinematic body or while the body takes no part (disabled, or no PhysicsWorld). [Unit: N, world]
    void addForce(Vec3 force);
    // A force applied at a world point, which also turns the body. [Unit: N; point in m]
    void addForceAt(Vec3 force, Vec3 point);
    // [Unit: N m, world axes]
    void addTorque(Vec3 torque);
    // An instant change of momentum. [Unit: N s]
    void addImpulse(Vec3 impulse);
    // An instant change of velocity, whatever the mass. [Unit: m/s]
    void changeVelocity(Vec3 delta);

    // A body at rest stops being simulated until something touches or pushes it.
    bool isSleeping() const;
    void wakeUp();

    PhysicsWorld* physicsWorld() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::BulletBackend;
    void settingsChanged();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    // Values set while the body is not registered, handed over when it is.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    detail::BodyEntry* entry_ = nullptr;
};

}  // namespace shadeon
