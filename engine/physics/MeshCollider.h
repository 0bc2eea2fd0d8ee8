#pragma once
#include <vector>

#include "math/Vec3.h"
#include "physics/Collider.h"

namespace shadeon {

// A static triangle mesh in the object's local space. Data fields: "vertices" (a list of
// [x, y, z]) and "indices" (three vertex indices per triangle), plus "isTrigger". A triangle faces
// the side from which its corners run clockwise (its normal is cross(b - a, c - a)); rays hit
// front faces only, so a ray starting inside a closed mesh does not report it. Meant for level
// geometry: on a rigid body that is not kinematic the mesh takes no part in the body's collisions.
class MeshCollider final : public Collider {
public:
    static void describe(ClassBuilder<MeshCollider>& c) {
        c.name("MeshCollider").base<Collider>();
        c.field("vertices", &MeshCollider::vertices_).field("indices", &MeshCollider::indices_);
    }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Replaces the mesh. Triangles with an index out of range are left out. [Unit: m, local]
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);

private:
    void describeShape(detail::ShapeDesc& out) const override;
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace shadeon
