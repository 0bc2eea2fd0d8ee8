#pragma once
// Path searches over a navigation mesh's polygons: the A* search of Detour's findPath, step for
// step (the same costs, heuristic, node states, open-list order and result), on the polygon
// graph laid out once per mesh, so a search spends its time searching. It uses the filter's
// flags and area costs, as Detour's default filter does. Used by NavMesh::findPath.
#include <cstdint>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "nav/detail/PolygonGraph.h"

namespace shadeon::detail {

class PolygonSearch {
public:
    explicit PolygonSearch(const PolygonGraph& graph);

    // As dtNavMeshQuery::findPath with the same arguments. False when this search cannot
    // answer as Detour would (more nodes than `maxNodes`, a polygon it does not know): then ask
    // Detour itself.
    bool findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                  const dtQueryFilter& filter, int maxNodes, dtPolyRef* path, int& pathCount, int maxPath);
    // The path of the last search that answered, as polygon indices of the graph.
    const std::vector<uint32_t>& polygons() const { return polygons_; }

private:
    struct Node {
        float pos[3];
        float cost, total;
        int32_t parent;  // node, or -1
        uint32_t stamp;  // the search that last used it
        uint8_t flags;   // open, closed
    };
    // The open list: Detour's binary heap on the nodes' totals, each entry with its node's
    // total. One entry past the end always holds +infinity, so picking the smaller child needs
    // no test of whether the second child exists.
    struct Open {
        float total;
        int32_t node;
    };
    [[gnu::always_inline]] void bubbleUp(int i, Open entry);
    [[gnu::always_inline]] void trickleDown(int i, Open entry);

    const PolygonGraph& graph_;
    std::vector<Node> nodes_;
    std::vector<Open> heap_;  // nodes + 1 entries
    std::vector<uint32_t> polygons_;
    int heapSize_ = 0;
    uint32_t stamp_ = 0;
};

}  // namespace shadeon::detail
