/*
 * Holds the box's size and centre, announces each change through shapeChanged(), and copies both
 * into a ShapeDesc when asked.
 */
#include "physics/BoxCollider.h"

#include "physics/detail/ShapeDesc.h"

namespace shadeon {

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::describeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Box;
    out.size = size_;
    out.center = center_;
}

}  // namespace shadeon
