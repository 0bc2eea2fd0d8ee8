/*
 * Gives the collision code pointers to the component's own vertex and index arrays, not copies,
 * and reports a shape change after replacing them.
 */
#include "physics/MeshCollider.h"

#include <utility>

#include "physics/detail/ShapeDesc.h"

namespace shadeon {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

void MeshCollider::describeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Mesh;
    out.vertices = &vertices_;
    out.indices = &indices_;
}

}  // namespace shadeon
