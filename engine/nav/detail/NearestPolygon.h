#pragma once
// Nearest-polygon look-ups as Detour's findNearestPoly answers them (the same polygon and point
// to the bit), on the polygon graph's tile leaves and bounds: the polygons whose boxes meet the
// query box are taken nearest box first, and one whose box is farther than the best point found
// so far is not looked at. Ties go to the polygon Detour meets first, as with Detour.
#include <cstdint>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "nav/detail/PolygonGraph.h"

namespace shadeon::detail {

// The point of a ground polygon nearest to `pos`, as dtNavMesh::closestPointOnPoly: `pos` at the
// height of the detail surface when it is over the polygon (`over` true), else the nearest point
// of the polygon's outer detail edges.
void closestPointOnPolygon(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float* closest, bool& over);

class NearestPolygon {
public:
    explicit NearestPolygon(const PolygonGraph& graph) : graph_(graph) {}

    // As dtNavMeshQuery::findNearestPoly(center, halfExtents, &filter, &ref, nearest): `ref` 0
    // when no polygon's box meets the query box. False when it cannot answer as Detour would
    // (a mesh the graph does not cover, numbers that are not finite): then ask Detour.
    bool find(const float* center, const float* halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
              float* nearest);

private:
    struct Candidate {
        float bound;    // no point of the polygon scores better than this
        uint32_t rank;  // the order Detour meets the polygons in
        uint32_t polygon;
    };
    const PolygonGraph& graph_;
    std::vector<Candidate> candidates_;
};

}  // namespace shadeon::detail
