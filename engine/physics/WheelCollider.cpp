/*
 * Registers the wheel with the backend and turns the state kept from the last physics step into
 * readings in rpm, degrees and world space.
 */
#include "physics/WheelCollider.h"

#include <algorithm>

#include "core/Transform.h"
#include "core/World.h"
#include "physics/PhysicsWorld.h"
#include "physics/detail/BulletBackend.h"

namespace shadeon {

namespace {
constexpr float kRadiansToRpm = 60.0f / 6.2831853f;
constexpr float kDegrees = 57.29578f;
}  // namespace

void WheelCollider::onEnable() {
    if (PhysicsWorld* physics = world().tryService<PhysicsWorld>()) physics->backend().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (entry_) entry_->backend.removeWheel(*entry_);
}

float WheelCollider::rpm() const { return spinSpeed_ * kRadiansToRpm; }

bool WheelCollider::isGrounded() const { return grounded_; }

// A negative length_ marks a wheel hanging at rest, so the rest length stands in, raised to at
// least 0.
float WheelCollider::suspensionLength() const { return length_ < 0 ? std::max(restLength_, 0.0f) : length_; }

float WheelCollider::spinAngle() const { return spin_ * kDegrees; }

WheelPose WheelCollider::pose() const {
    const Transform& t = transform();
    const Quat q = t.rotation();
    const float steer = std::clamp(steerAngle_, -89.0f, 89.0f);
    // Rotations apply from right to left: spin about the axle, then steering, then the object's
    // own rotation. Swapping the first two would tilt the steering axis as the wheel rolls.
    return {t.position() + q * Vec3{0, -suspensionLength(), 0}, q * Quat::euler(0, steer, 0) * Quat::euler(spinAngle(), 0, 0)};
}

RigidBody* WheelCollider::attachedBody() const { return entry_ && entry_->body ? entry_->body->body : nullptr; }

}  // namespace shadeon
