#pragma once
// The Detour side of a NavMesh; included only by the module's own sources.
#include <memory>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "math/Vec3.h"
#include "nav/NavBuildSettings.h"
#include "nav/NavGeometry.h"
#include "nav/detail/NearestPolygon.h"
#include "nav/detail/PolygonGraph.h"
#include "nav/detail/PolygonSearch.h"
#include "nav/detail/StraightPath.h"

namespace shadeon::detail {

// Polygon flag of walkable ground; every query filter includes it.
constexpr unsigned short kWalkableFlag = 1;
// Polygon flag of a doorway while its door leaf closes it; every query filter excludes it.
constexpr unsigned short kDoorClosedFlag = 2;

// The polygons of an opening that a door leaf fills when the mesh is built (they are built
// apart from their neighbours, over the leaf's ground plan grown by an agent radius), and
// whether they are passable now. A doorway starts closed.
struct NavDoorway {
    NavGeometry::DoorLeaf leaf;  // as built
    std::vector<dtPolyRef> polys;
    bool open = false;
};

struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The polygon nearest to `p` and the point on it, searching ever wider boxes around `p` (the
    // vertical reach is generous, so points in the air land on the ground below) up to the whole
    // mesh. False only for a mesh without polygons.
    bool nearest(Vec3 p, dtPolyRef& ref, Vec3& out) const;
    // Flags the doorway's polygons passable or not.
    void setDoorwayOpen(std::size_t doorway, bool open);
    // The polygons laid out for the path queries, made on first use.
    const PolygonGraph& graph() const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;  // for main-thread queries
    dtQueryFilter filter;
    NavBuildSettings settings;
    Vec3 boundsMin, boundsMax;
    int polygons = 0;
    std::vector<NavDoorway> doorways;
    // Scratch space of path queries, kept to spare an allocation per query.
    std::vector<dtPolyRef> pathPolys;
    std::vector<float> pathCorners;
    std::unique_ptr<PolygonSearch> search;  // made by the first path query
    std::unique_ptr<StraightPath> corners;  // likewise

private:
    mutable std::unique_ptr<PolygonGraph> graph_;
    mutable std::unique_ptr<NearestPolygon> nearest_;
};

// Builds the tiles of a mesh from world-space triangles. Throws std::runtime_error when the
// settings are out of their limits, the level needs more tiles than a mesh can address, or a
// step of the build fails.
// With `cacheDir`, a mesh built before from the same geometry and settings is read from that
// folder instead (a file that is damaged or for other input is built again and replaced), and a
// new build is stored there.
std::unique_ptr<NavMeshData> buildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              const std::string& cacheDir = {});

inline const float* xyz(const Vec3& v) { return &v.x; }
inline Vec3 toVec3(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace shadeon::detail
