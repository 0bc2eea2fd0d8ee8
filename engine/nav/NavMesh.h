#pragma once
#include <memory>
#include <string>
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
    // Geometry without walkable ground gives a mesh without polygons. With `cacheDir` (a folder),
    // a mesh built before from the same geometry, door leaves and settings is read from there
    // instead of built; a cache file that is damaged or for other input is never used: the mesh
    // is built and the file replaced.
    static std::shared_ptr<NavMesh> build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          const std::string& cacheDir = {});

    const NavBuildSettings& settings() const;
    int polygonCount() const;

    // The point of the mesh nearest to `p`; points in the air land on the ground below them.
    // False only for a mesh without polygons. [Unit: m, world]
    bool nearestPoint(Vec3 p, Vec3& out) const;
    // The corners of the shortest path on the mesh from the point nearest to `from` to the point
    // nearest to `to`, both ends included; when `to` cannot be reached, the path ends at the
    // reachable point nearest to it. Empty for a mesh without polygons.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

    // Doorways: one per door leaf of the geometry, in the same order (see NavDoorLeaves.h).
    // A closed doorway's polygons are left out of every path, nearest-point query and agent
    // move; a doorway starts closed. NavSystem opens and closes the doorways of its mesh as
    // their leaves move; setting one by hand is for meshes built without a scene.
    int doorwayCount() const;
    bool doorwayOpen(int doorway) const;
    void setDoorwayOpen(int doorway, bool open);
    // The polygons built for the doorway (0 when its leaf stands where no ground is).
    int doorwayPolygonCount(int doorway) const;
    // The door leaf as the mesh was built with it. [Limit: 0 <= doorway < doorwayCount()]
    const NavGeometry::DoorLeaf& doorLeaf(int doorway) const;

    detail::NavMeshData& data() const { return *data_; }

private:
    explicit NavMesh(std::unique_ptr<detail::NavMeshData> data);
    std::unique_ptr<detail::NavMeshData> data_;
};

}  // namespace shadeon
