/*
 * Works in two states told apart by entry_. While the body is registered, velocities, forces and
 * sleep state go to the Bullet body that readyBody returns; otherwise velocities live in the
 * fields and forces are dropped. Property setters store their value first, then settingsChanged
 * passes the change on if there is an entry.
 */
#include "physics/RigidBody.h"

#include <algorithm>

#include "core/World.h"
#include "physics/PhysicsWorld.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"

namespace shadeon {

using detail::fromBt;
using detail::toBt;

void RigidBody::onEnable() {
    if (PhysicsWorld* physics = world().tryService<PhysicsWorld>()) physics->backend().addBody(*this);
}

void RigidBody::onDisable() {
    if (!entry_) return;
    // Kept for when it is enabled again.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    // Must come last: velocity() and angularVelocity() read the live Bullet body through entry_,
    // so the fields have to be filled before it is removed.
    entry_->backend.removeBody(*entry_);
}

PhysicsWorld* RigidBody::physicsWorld() const { return entry_ ? world().tryService<PhysicsWorld>() : nullptr; }

void RigidBody::settingsChanged() {
    if (entry_) entry_->backend.bodyChanged(*entry_);
}

void RigidBody::setMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    // Setting the same value again returns early, so the backend is not told of a change that did
    // not happen.
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    settingsChanged();
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    settingsChanged();
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    settingsChanged();
}

void RigidBody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    settingsChanged();
}

Vec3 RigidBody::velocity() const {
    return entry_ ? fromBt(entry_->backend.readyBody(*entry_)->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (!entry_) return;
    btRigidBody* r = entry_->backend.readyBody(*entry_);
    r->setLinearVelocity(toBt(velocity));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    r->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return entry_ ? fromBt(entry_->backend.readyBody(*entry_)->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (!entry_) return;
    btRigidBody* r = entry_->backend.readyBody(*entry_);
    r->setAngularVelocity(toBt(velocity));
    r->activate(true);
}

void RigidBody::addForce(Vec3 force) {
    if (!entry_ || kinematic_) return;
    btRigidBody* r = entry_->backend.readyBody(*entry_);
    r->applyCentralForce(toBt(force));
    r->activate(true);
}

void RigidBody::addForceAt(Vec3 force, Vec3 point) {
    if (!entry_ || kinematic_) return;
    btRigidBody* r = entry_->backend.readyBody(*entry_);
    // Bullet expects the offset from the centre of mass, not a world point: with the centre at (0,
    // 1, 0), point (1, 1, 0) becomes (1, 0, 0).
    r->applyForce(toBt(force), toBt(point) - r->getCenterOfMassPosition());
    r->activate(true);
}

void RigidBody::addTorque(Vec3 torque) {
    if (!entry_ || kinematic_) return;
    btRigidBody* r = entry_->backend.readyBody(*entry_);
    r->applyTorque(toBt(torque));
    r->activate(true);
}

void RigidBody::addImpulse(Vec3 impulse) {
    if (!entry_ || kinematic_) return;
    btRigidBody* r = entry_->backend.readyBody(*entry_);
    r->applyCentralImpulse(toBt(impulse));
    r->activate(true);
}

void RigidBody::changeVelocity(Vec3 delta) {
    if (kinematic_) return;
    // Goes through the velocity accessors, so unlike an impulse it also works on an unregistered
    // body, by adding to the stored value.
    setVelocity(velocity() + delta);
}

bool RigidBody::isSleeping() const {
    // An unregistered body counts as awake.
    return entry_ && entry_->backend.readyBody(*entry_)->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    if (entry_) entry_->backend.readyBody(*entry_)->activate(true);
}

}  // namespace shadeon
