/*
 * Registers a collider with the physics backend when enabled and removes it when disabled. The
 * other methods reach the backend through entry_; while that is null, setters change only the
 * fields.
 */
#include "physics/Collider.h"

#include "core/World.h"
#include "physics/CharacterController.h"
#include "physics/PhysicsWorld.h"
#include "physics/detail/BulletBackend.h"

namespace shadeon {

void Collider::onEnable() {
    if (PhysicsWorld* physics = world().tryService<PhysicsWorld>()) physics->backend().addCollider(*this);
}

void Collider::onDisable() {
    if (entry_) entry_->backend.removeCollider(*entry_);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (entry_) entry_->backend.colliderChanged(*entry_);
}

RigidBody* Collider::attachedBody() const { return entry_ ? detail::BulletBackend::bodyOf(*entry_) : nullptr; }

bool Collider::isMovingParty() const {
    // A CharacterController counts as moving even with no attached body and the flag unset.
    return movingParty_ || dynamic_cast<const CharacterController*>(this) || attachedBody();
}

void Collider::setMovingParty(bool moving) {
    if (movingParty_ == moving) return;
    movingParty_ = moving;
    // The shape stays the same, so only the movers are marked, without going through
    // colliderChanged().
    if (entry_) entry_->backend.markMoversDirty();
}

PhysicsWorld* Collider::physicsWorld() const { return entry_ ? world().tryService<PhysicsWorld>() : nullptr; }

}  // namespace shadeon
