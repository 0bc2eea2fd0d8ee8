#pragma once
#include <string>
#include <vector>

#include "math/Mat4.h"
#include "math/Vec3.h"

namespace shadeon {

// The static geometry a navigation mesh is built from: world-space triangles. Shapes are added
// in their local space with the matrix that places them (position, rotation and scale).
// A triangle's upper side is the one from which cross(b - a, c - a) points; only ground whose
// upper side faces up is walkable.
class NavGeometry {
public:
    // A box of full edge lengths `size` around local `center`. [Unit: m]
    void addBox(const Mat4& toWorld, Vec3 center, Vec3 size);
    // A sphere (approximated by 8 x 12 facets). [Unit: m] [Limit: radius > 0]
    void addSphere(const Mat4& toWorld, Vec3 center, float radius);
    // A capsule along local axis `direction` (0 x, 1 y, 2 z); `height` includes both caps.
    void addCapsule(const Mat4& toWorld, Vec3 center, float radius, float height, int direction);
    // A triangle mesh; triangles with an index out of range are left out.
    void addMesh(const Mat4& toWorld, const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    void addTriangle(Vec3 a, Vec3 b, Vec3 c);

    // A door leaf (see NavDoorLeaves.h): an object `name` placed by `leafToWorld` whose solid
    // boxes move with it. Its boxes are not walls; the opening they fill becomes a doorway of
    // the mesh, with the leaf's index. Returns that index.
    int addDoorLeaf(std::string name, const Mat4& leafToWorld);
    // A box of the leaf: full edge lengths `size` around `center`, placed by `toLeaf` in the
    // leaf object's space. [Unit: m]
    void addDoorLeafBox(int leaf, const Mat4& toLeaf, Vec3 center, Vec3 size);

    struct DoorLeafBox {
        Mat4 toLeaf;
        Vec3 center, size;
    };
    struct DoorLeaf {
        std::string name;
        Mat4 leafToWorld;
        std::vector<DoorLeafBox> boxes;
    };
    const std::vector<DoorLeaf>& doorLeaves() const { return doorLeaves_; }

    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& triangles() const { return triangles_; }  // three indices each
    std::size_t triangleCount() const { return triangles_.size() / 3; }
    bool empty() const { return triangles_.empty(); }
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

private:
    int addVertex(Vec3 p);
    // Adds a closed convex hull's triangles, turning each so that it faces away from `inside`.
    void addOutward(const std::vector<Vec3>& points, const std::vector<int>& tris, Vec3 inside);

    std::vector<DoorLeaf> doorLeaves_;
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    Vec3 min_, max_;
};

}  // namespace shadeon
