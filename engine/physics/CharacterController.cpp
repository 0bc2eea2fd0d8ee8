/*
 * Moves the controller through the Bullet backend, stores the resulting flags and velocity, then
 * passes the contacts to listeners.
 */
#include "physics/CharacterController.h"

#include <algorithm>

#include "core/World.h"
#include "physics/ControllerContactListener.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/Notify.h"
#include "physics/detail/ShapeDesc.h"

namespace shadeon {

CollisionFlags CharacterController::move(Vec3 offset) {
    if (!entry_) return CollisionFlags::None;
    // isGrounded() still reads the previous move's flags here, so flags_ must not be overwritten
    // before this call.
    detail::BulletBackend::MoveOutcome outcome = entry_->backend.moveController(*entry_, offset, isGrounded());
    flags_ = outcome.flags;
    const float frameTime = world().time().frameTime();
    // Uses the displacement achieved, not the offset asked for: 0.1 m in a 0.02 s frame gives 5
    // m/s.
    velocity_ = frameTime > 0 ? outcome.displacement / frameTime : Vec3{};

    // Listeners may move, disable or destroy anything, this controller included.
    const CollisionFlags flags = outcome.flags;
    // A listener calling move() again overwrites flags_, hence the local copy to return. self is
    // tested first in the loop, because isActiveAndEnabled() may not be called on a destroyed
    // controller.
    const Ref<Collider> self(this);
    for (detail::BulletBackend::Contact& contact : outcome.contacts) {
        if (!self.get() || !isActiveAndEnabled()) break;
        Collider* touched = contact.collider.get();
        if (!touched) continue;
        ControllerHit& hit = contact.hit;
        hit.collider = touched;
        hit.rigidBody = touched->attachedBody();
        hit.transform = &touched->transform();
        detail::notifyObject<ControllerContactListener>(
            object(), "controller contact", [&](ControllerContactListener& l) { l.onControllerContact(hit); });
    }
    return flags;
}

void CharacterController::setHeight(float height) {
    height_ = std::max(height, 0.0f);
    shapeChanged();
}

void CharacterController::setRadius(float radius) {
    // The small floor keeps the radius above zero: 0 or -1 becomes 0.0001.
    radius_ = std::max(radius, 1e-4f);
    shapeChanged();
}

void CharacterController::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

// describeShape() passes on neither the slope limit nor the step offset, so these two setters skip
// shapeChanged().
void CharacterController::setSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f); }
void CharacterController::setStepOffset(float offset) { stepOffset_ = std::max(offset, 0.0f); }
void CharacterController::describeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Controller;
    out.radius = radius_;
    out.height = height_;
    out.center = center_;
}

}  // namespace shadeon
