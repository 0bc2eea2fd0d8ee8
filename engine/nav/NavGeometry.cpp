/*
 * Collects placed shapes as world-space triangles in flat coordinate and index arrays. Each corner
 * passes through addVertex, which also grows the bounds. Boxes, spheres and capsules are convex
 * hulls and go through addOutward, which settles the winding of each triangle; meshes keep the
 * winding they come with. Door leaves go to a list of their own and add neither triangles nor
 * bounds.
 */
#include "nav/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shadeon {

int NavGeometry::addVertex(Vec3 p) {
    if (vertices_.empty()) {
        // The first point replaces both bounds; growing them from their initial values could take
        // in a place where there is no geometry.
        min_ = max_ = p;
    } else {
        min_ = Vec3::min(min_, p);
        max_ = Vec3::max(max_, p);
    }
    vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
    // Three floats make a vertex: with 12 floats stored, the newest vertex is number 3.
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const int i = addVertex(a), j = addVertex(b), k = addVertex(c);
    triangles_.insert(triangles_.end(), {i, j, k});
}

void NavGeometry::addOutward(const std::vector<Vec3>& points, const std::vector<int>& tris, Vec3 inside) {
    // Taken before the points are appended, because `tris` counts from the hull's own first point.
    // After one box of 8 corners, index 0 of the next hull becomes 8.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (Vec3 p : points) addVertex(p);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vec3 a = points[static_cast<std::size_t>(tris[t])], b = points[static_cast<std::size_t>(tris[t + 1])],
                   c = points[static_cast<std::size_t>(tris[t + 2])];
        const Vec3 normal = Vec3::cross(b - a, c - a);
        // A normal pointing towards `inside` gives a negative dot product, and swapping the last
        // two indices turns the triangle over. This is why the face tables need no consistent
        // winding and why a mirroring matrix does no harm here.
        const bool flip = Vec3::dot(normal, (a + b + c) / 3.0f - inside) < 0;
        triangles_.insert(triangles_.end(), {base + tris[t], base + tris[flip ? t + 2 : t + 1], base + tris[flip ? t + 1 : t + 2]});
    }
}

void NavGeometry::addBox(const Mat4& toWorld, Vec3 center, Vec3 size) {
    const Vec3 h = size * 0.5f;
    std::vector<Vec3> corners;
    corners.reserve(8);
    // The bits of i pick the sides: 5 is binary 101, so corner 5 lies at +x, -y, +z. The face
    // table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back(toWorld.multiplyPoint3x4(
            center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z}));
    static const std::vector<int> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                           2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    addOutward(corners, faces, toWorld.multiplyPoint3x4(center));
}

namespace {
// A latitude-longitude sphere of unit radius whose upper half is raised by `stretch` and lower
// half lowered by it (a capsule's caps around its cylinder), along local y.
void roundShape(float stretch, std::vector<Vec3>& points, std::vector<int>& tris) {
    // One pole, seven rings of 12 points and the other pole make 86 points, so `last` is 85.
    constexpr int rings = 8, segments = 12;
    points.push_back({0, 1 + stretch, 0});
    for (int r = 1; r < rings; ++r) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / rings;
        const float y = std::cos(phi), s = std::sin(phi);
        // Ring 4 of 8 is the equator and stays at the middle; rings 1 to 3 move up and 5 to 7
        // down.
        const float shift = r < rings / 2 ? stretch : (r > rings / 2 ? -stretch : 0);
        for (int k = 0; k < segments; ++k) {
            const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / segments;
            points.push_back({s * std::cos(theta), y + shift, s * std::sin(theta)});
        }
    }
    points.push_back({0, -1 - stretch, 0});
    const int last = static_cast<int>(points.size()) - 1;
    // Point 0 is the top pole, so ring 1 starts at 1 and ring 2 at 13. The remainder closes the
    // ring: ring(1, 12) is ring(1, 0) again.
    auto ring = [](int r, int k) { return 1 + (r - 1) * segments + (k % segments); };
    for (int k = 0; k < segments; ++k) {
        tris.insert(tris.end(), {0, ring(1, k), ring(1, k + 1)});
        tris.insert(tris.end(), {last, ring(rings - 1, k + 1), ring(rings - 1, k)});
        for (int r = 1; r < rings - 1; ++r)
            tris.insert(tris.end(), {ring(r, k), ring(r + 1, k), ring(r + 1, k + 1), ring(r, k), ring(r + 1, k + 1),
                                     ring(r, k + 1)});
    }
}
}  // namespace

void NavGeometry::addSphere(const Mat4& toWorld, Vec3 center, float radius) {
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 0)) return;
    std::vector<Vec3> points;
    std::vector<int> tris;
    roundShape(0, points, tris);
    for (Vec3& p : points) p = toWorld.multiplyPoint3x4(center + p * radius);
    addOutward(points, tris, toWorld.multiplyPoint3x4(center));
}

void NavGeometry::addCapsule(const Mat4& toWorld, Vec3 center, float radius, float height, int direction) {
    if (!(radius > 0)) return;
    // Measured in radii, since the points are scaled by the radius afterwards. Radius 0.5 and
    // height 2 give 1, which puts the tip at (1 + 1) * 0.5 = 1, half the height. A height below
    // two radii gives 0, a plain sphere.
    const float stretch = std::max(0.0f, height * 0.5f - radius) / radius;
    std::vector<Vec3> points;
    std::vector<int> tris;
    roundShape(stretch, points, tris);
    for (Vec3& p : points) {
        Vec3 q = p * radius;
        // Swapping two axes mirrors the shape and so reverses its winding, which addOutward puts
        // right.
        if (direction == 0) q = {q.y, q.x, q.z};
        if (direction == 2) q = {q.x, q.z, q.y};
        p = toWorld.multiplyPoint3x4(center + q);
    }
    addOutward(points, tris, toWorld.multiplyPoint3x4(center));
}

// Corners are copied for each triangle, so a vertex that no kept triangle uses never widens the
// bounds. One or two indices left over at the end are ignored.
void NavGeometry::addMesh(const Mat4& toWorld, const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    const int n = static_cast<int>(vertices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        addTriangle(toWorld.multiplyPoint3x4(vertices[static_cast<std::size_t>(a)]),
                    toWorld.multiplyPoint3x4(vertices[static_cast<std::size_t>(b)]),
                    toWorld.multiplyPoint3x4(vertices[static_cast<std::size_t>(c)]));
    }
}

int NavGeometry::addDoorLeaf(std::string name, const Mat4& leafToWorld) {
    doorLeaves_.push_back({std::move(name), leafToWorld, {}});
    return static_cast<int>(doorLeaves_.size()) - 1;
}

void NavGeometry::addDoorLeafBox(int leaf, const Mat4& toLeaf, Vec3 center, Vec3 size) {
    if (leaf < 0 || static_cast<std::size_t>(leaf) >= doorLeaves_.size()) return;
    doorLeaves_[static_cast<std::size_t>(leaf)].boxes.push_back({toLeaf, center, size});
}

}  // namespace shadeon
