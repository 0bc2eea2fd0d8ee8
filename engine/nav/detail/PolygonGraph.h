#pragma once
// A navigation mesh's polygons laid out once for the path queries: each polygon with its links
// to its neighbours, each link with its portal (the shared stretch of edge, clamped to the link
// as Detour clamps it) and the portal's midpoint, and each tile's polygons in the order of its
// bounding-volume tree with their bounds. Polygon flags are kept here too; the owner refreshes a
// polygon's copy whenever it changes the mesh's flags (see NavMeshData::setDoorwayOpen).
#include <cstdint>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

namespace shadeon::detail {

class PolygonGraph {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Polygon {
        dtPolyRef ref;
        const dtMeshTile* tile;
        const dtPoly* poly;
        uint32_t firstLink, linkCount;
        uint8_t area;
        float bmin[3], bmax[3];  // of its vertices and its detail vertices
    };
    // A link as the path search follows it.
    struct Link {
        uint32_t to;    // polygon index, or kNone for a link to nothing
        uint32_t node;  // the search node of `to` entered through this link (see nodeCount)
        float mid[3];   // the portal's midpoint
    };
    struct Portal {
        float left[3], right[3];
    };
    // One polygon of a tile's bounding-volume tree, in the tree's order.
    struct Leaf {
        // The quantized box as the tree holds it, for an eight-lane signed comparison: the
        // maximum and the minimum, each lane with its top bit flipped (so that signed order is
        // the unsigned order), with a lane after each that never fails the test.
        alignas(16) uint16_t lanes[8];
        unsigned short bmin[3], bmax[3];
        uint32_t polygon;
    };

    explicit PolygonGraph(const dtNavMesh& mesh);

    const dtNavMesh& mesh() const { return mesh_; }
    // False when the mesh has what the queries here do not follow (off-mesh links, a tile
    // without a bounding-volume tree, links to polygons not in the mesh): then Detour answers.
    bool usable() const { return usable_; }

    int size() const { return static_cast<int>(polygons_.size()); }
    const Polygon& polygon(uint32_t i) const { return polygons_[i]; }
    // A copy of the polygon's flags in the mesh.
    uint16_t flags(uint32_t i) const { return flags_[i]; }
    // The most links any polygon has.
    int maxLinks() const { return maxLinks_; }
    const Link* links(const Polygon& p) const { return links_.data() + p.firstLink; }
    const Portal& portal(uint32_t link) const { return portals_[link]; }
    // The polygon index of `ref`, or -1.
    int indexOf(dtPolyRef ref) const;
    // The first link from polygon `from` to polygon `to`, as Detour picks a portal; -1 if none.
    int linkBetween(uint32_t from, uint32_t to) const;

    // Search nodes: one per polygon and side of a tile edge it is entered from. Node i < size()
    // is polygon i entered within its tile (or the start); the rest follow.
    int nodeCount() const { return static_cast<int>(nodePolygon_.size()); }
    uint32_t nodePolygon(uint32_t node) const { return nodePolygon_[node]; }

    const std::vector<Leaf>& leaves(int tileIndex) const { return leaves_[static_cast<std::size_t>(tileIndex)]; }
    int tileIndexOf(const dtMeshTile* tile) const { return static_cast<int>(tile - mesh_.getTile(0)); }

    // Reads the polygon's flags from the mesh again.
    void refreshFlags(dtPolyRef ref);

private:
    const dtNavMesh& mesh_;
    std::vector<Polygon> polygons_;
    std::vector<uint16_t> flags_;
    std::vector<Link> links_;
    std::vector<Portal> portals_;
    std::vector<int> tileBase_;  // first polygon index of each tile
    std::vector<uint32_t> nodePolygon_;
    std::vector<std::vector<Leaf>> leaves_;  // per tile
    int maxLinks_ = 0;
    bool usable_ = true;
};

}  // namespace shadeon::detail
