#pragma once
#include <memory>
#include <vector>

#include "math/Vec3.h"
#include "nav/NavBuildSettings.h"
#include "nav/NavGeometry.h"

namespace shadeon {

namespace detail {
struct NavMeshData;
}

// A built navigation mesh: the walkable surface of a level as polygons, with path and nearest
// point queries. Building may run on any thread; queries are for one thread at a time (the
// main thread once the mesh is in use).
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Throws std::runtime_error when the settings are out of their limits or the build fails.
    // Geometry without walkable ground gives a mesh without polygons.
    static std::shared_ptr<NavMesh> build(const NavGeometry& geometry, const NavBuildSettings& settings);

    const NavBuildSettings& settings() const;
    int polygonCount() const;

    // The point of the mesh nearest to `p`; points in the air land on the ground below them.
    // False only for a mesh without polygons. [Unit: m, world]
    bool nearestPoint(Vec3 p, Vec3& out) const;
    // The corners of the shortest path on the mesh from the point nearest to `from` to the point
    // nearest to `to`, both ends included; when `to` cannot be reached, the path ends at the
    // reachable point nearest to it. Empty for a mesh without polygons.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

    detail::NavMeshData& data() const { return *data_; }

private:
    explicit NavMesh(std::unique_ptr<detail::NavMeshData> data);
    std::unique_ptr<detail::NavMeshData> data_;
};

}  // namespace shadeon
