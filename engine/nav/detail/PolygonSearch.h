#pragma once
// Path searches over a navigation mesh's polygons: the A* search of Detour's findPath, step for
// step (the same costs, heuristic, node states, open-list order and result), on a graph of the
// polygons and their neighbours laid out once with each portal's midpoint worked out ahead, so a
// search spends its time searching. It uses the filter's flags and area costs, as Detour's
// default filter does. Used by NavMesh::findPath; built on first use.
#include <cstdint>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourNode.h>

namespace shadeon::detail {

class PolygonSearch {
public:
    explicit PolygonSearch(const dtNavMesh& mesh);

    // As dtNavMeshQuery::findPath with the same arguments. False when this search cannot
    // answer as Detour would (more nodes than `maxNodes`, a polygon it does not know): then ask
    // Detour itself.
    bool findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                  const dtQueryFilter& filter, int maxNodes, dtPolyRef* path, int& pathCount, int maxPath);

private:
    struct Link {
        uint32_t to;           // polygon index
        uint8_t state;         // node state on arrival (the side of a tile edge crossed, halved)
        float mid[3];          // the portal's midpoint
    };
    struct Polygon {
        dtPolyRef ref;
        const dtMeshTile* tile;
        const dtPoly* poly;
        uint32_t firstLink, linkCount;
    };
    static constexpr int kStates = 4;
    struct Node {
        float pos[3];
        float cost, total;
        int32_t parent;    // node key, or -1
        uint32_t stamp;    // the search that last used it
        uint8_t flags;     // open, closed
    };

    // The open list: Detour's binary heap on the nodes' totals, each entry with its node's total.
    struct Open {
        float total;
        int32_t node;
    };
    int indexOf(dtPolyRef ref) const;
    void bubbleUp(int i, Open entry);
    void trickleDown(int i, Open entry);

    const dtNavMesh& mesh_;
    std::vector<Polygon> polygons_;
    std::vector<Link> links_;
    std::vector<int> tileBase_;  // first polygon index of each tile
    std::vector<Node> nodes_;    // polygon index * kStates + state
    std::vector<Open> heap_;
    uint32_t stamp_ = 0;
    bool usable_ = true;
};

}  // namespace shadeon::detail
