/*
 * Stores radius and centre unchecked, marks the shape changed after each set, and copies both out
 * when the backend asks for a description.
 */
#include "physics/SphereCollider.h"

#include "physics/detail/ShapeDesc.h"

namespace shadeon {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::describeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Sphere;
    out.radius = radius_;
    out.center = center_;
}

}  // namespace shadeon
