#pragma once
// The corners of a path of polygons (string pulling through the portals between them) as
// Detour's findStraightPath finds them without its options, flags or polygon references, on the
// portals of the polygon graph instead of working each one out again from the tiles.
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "nav/detail/PolygonGraph.h"

namespace shadeon::detail {

class StraightPath {
public:
    explicit StraightPath(const PolygonGraph& graph) : graph_(graph) {}

    // As dtNavMeshQuery::findStraightPath(startPos, endPos, path, pathSize, corners, nullptr,
    // nullptr, &count, maxCorners). False when it cannot answer as Detour would (a polygon the
    // graph does not know, two polygons in a row without a link, positions that are not finite):
    // then ask Detour itself.
    bool find(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize, float* corners,
              int& count, int maxCorners);
    // The same for a path given as polygon indices of the graph.
    bool findOnPolygons(const float* startPos, const float* endPos, const uint32_t* path, int pathSize, float* corners,
                        int& count, int maxCorners);

    // The point of the polygon's outline nearest to `pos` in xz, or `pos` itself when it is
    // inside (Detour's closestPointOnPolyBoundary).
    static void closestPointOnBoundary(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float* closest);

private:
    const PolygonGraph& graph_;
    std::vector<const PolygonGraph::Portal*> portals_;  // between path[i] and path[i + 1]
    std::vector<uint32_t> polygons_;
};

}  // namespace shadeon::detail
