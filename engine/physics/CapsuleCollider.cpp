/*
 * Holds the capsule's dimensions, axis and centre; each setter ends in shapeChanged(), and
 * describeShape() copies the values out.
 */
#include "physics/CapsuleCollider.h"

#include "physics/detail/ShapeDesc.h"

namespace shadeon {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Out-of-range axes go to the nearest valid one: -1 becomes 0 (x), 5 becomes 2 (z).
    direction_ = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    shapeChanged();
}

void CapsuleCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::describeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Capsule;
    out.radius = radius_;
    out.height = height_;
    out.direction = direction_;
    out.center = center_;
}

}  // namespace shadeon
