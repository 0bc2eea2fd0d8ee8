/*
 * Flattens a mesh into index-based arrays in two passes. The first numbers the polygons of all
 * tiles in one run and copies their flags, bounds and tree leaves; the second turns Detour's link
 * chains into links, portals and search nodes. It has to come second, because a link may lead into
 * a tile with a higher index. flags_ runs parallel to polygons_, and portals_ to links_. The graph
 * keeps pointers into the mesh, so the mesh must outlive it and its tiles must stay in place.
 */
#include "nav/detail/PolygonGraph.h"

#include <algorithm>
#include <map>
#include <utility>

namespace shadeon::detail {

namespace {
// The stretch of the polygon's edge that the link crosses: the whole edge, or at a tile edge the
// part the link's byte limits cut out of it.
PolygonGraph::Portal portalOf(const dtMeshTile& tile, const dtPoly& from, const dtLink& link) {
    PolygonGraph::Portal p{};
    const int v0 = from.verts[link.edge];
    const int v1 = from.verts[(link.edge + 1) % static_cast<int>(from.vertCount)];
    const float* a = &tile.verts[v0 * 3];
    const float* b = &tile.verts[v1 * 3];
    for (int k = 0; k < 3; ++k) {
        p.left[k] = a[k];
        p.right[k] = b[k];
    }
    // Side 0xff marks a link inside the tile. A link over the full byte range skips the
    // interpolation too and keeps the edge's exact end points.
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        const float s = 1.0f / 255.0f;
        // The limits are in 255ths of the edge, counted from `a`: 51 and 204 on an edge 10 long
        // cut out the stretch from 2 to 8.
        const float tmin = link.bmin * s, tmax = link.bmax * s;
        for (int k = 0; k < 3; ++k) {
            p.left[k] = a[k] + (b[k] - a[k]) * tmin;
            p.right[k] = a[k] + (b[k] - a[k]) * tmax;
        }
    }
    return p;
}
}  // namespace

PolygonGraph::PolygonGraph(const dtNavMesh& mesh) : mesh_(mesh) {
    const int tiles = mesh.getMaxTiles();
    tileBase_.assign(static_cast<std::size_t>(tiles), -1);
    leaves_.resize(static_cast<std::size_t>(tiles));
    for (int t = 0; t < tiles; ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // An empty slot keeps the base -1, by which indexOf turns down references into it.
        if (!tile || !tile->header) continue;
        tileBase_[static_cast<std::size_t>(t)] = static_cast<int>(polygons_.size());
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            Polygon p{base | static_cast<dtPolyRef>(i), tile, &poly, 0, 0, poly.getArea(), {}, {}};
            const float* v = &tile->verts[poly.verts[0] * 3];
            std::copy(v, v + 3, p.bmin);
            std::copy(v, v + 3, p.bmax);
            auto grow = [&](const float* q) {
                for (int k = 0; k < 3; ++k) {
                    p.bmin[k] = std::min(p.bmin[k], q[k]);
                    p.bmax[k] = std::max(p.bmax[k], q[k]);
                }
            };
            for (int j = 1; j < poly.vertCount; ++j) grow(&tile->verts[poly.verts[j] * 3]);
            // Detail vertices can lie above or below the polygon's own corners. Without them the
            // box would be too small, and NearestPolygon could rule out a polygon that holds the
            // nearest point.
            if (tile->detailMeshes && i < tile->header->detailMeshCount) {
                const dtPolyDetail& pd = tile->detailMeshes[i];
                for (int j = 0; j < pd.vertCount; ++j) grow(&tile->detailVerts[(pd.vertBase + static_cast<unsigned>(j)) * 3]);
            }
            polygons_.push_back(p);
            flags_.push_back(poly.flags);
        }
        if (!tile->bvTree) {
            usable_ = false;  // Detour's own look-up goes through every polygon then
            continue;
        }
        const uint32_t first = static_cast<uint32_t>(tileBase_[static_cast<std::size_t>(t)]);
        for (int n = 0; n < tile->header->bvNodeCount; ++n) {
            const dtBVNode& node = tile->bvTree[n];
            // A negative index marks an inner node of the tree, which holds no polygon.
            if (node.i < 0) continue;
            Leaf leaf{};
            std::copy(node.bmin, node.bmin + 3, leaf.bmin);
            std::copy(node.bmax, node.bmax + 3, leaf.bmax);
            for (int k = 0; k < 3; ++k) {
                // Maxima go first and minima from lane 4 on, matching the two comparison vectors
                // in NearestPolygon::find.
                leaf.lanes[k] = static_cast<uint16_t>(node.bmax[k] ^ 0x8000u);
                leaf.lanes[4 + k] = static_cast<uint16_t>(node.bmin[k] ^ 0x8000u);
            }
            leaf.lanes[3] = 0x7fff;  // the largest signed value
            leaf.lanes[7] = 0x8000;  // the smallest
            leaf.polygon = first + static_cast<uint32_t>(node.i);
            leaves_[static_cast<std::size_t>(t)].push_back(leaf);
        }
    }

    nodePolygon_.resize(polygons_.size());
    for (std::size_t i = 0; i < polygons_.size(); ++i) nodePolygon_[i] = static_cast<uint32_t>(i);
    // Extra nodes by polygon and entry state, shared by all links that enter a polygon the same
    // way.
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> sideNodes;
    for (Polygon& p : polygons_) {
        // Set before the type check, so a polygon that is skipped still has a valid, empty range
        // of links.
        p.firstLink = static_cast<uint32_t>(links_.size());
        if (p.poly->getType() != DT_POLYTYPE_GROUND) {
            usable_ = false;  // off-mesh links are Detour's to follow
            continue;
        }
        for (unsigned int i = p.poly->firstLink; i != DT_NULL_LINK; i = p.tile->links[i].next) {
            const dtLink& l = p.tile->links[i];
            const int to = l.ref ? indexOf(l.ref) : -1;
            // A link with a zero reference is merely empty, but one to an unknown polygon makes
            // the whole graph unusable.
            if (l.ref && to < 0) usable_ = false;
            Link link{kNone, kNone, {}};
            if (to >= 0) {
                link.to = static_cast<uint32_t>(to);
                // The node state: the side of the tile edge crossed, halved (0 inside a tile).
                const uint8_t state = l.side != 0xff ? static_cast<uint8_t>(l.side >> 1) : 0;
                // Side 4 gives state 2 and a node of its own, while side 0 gives state 0 and
                // shares the polygon's first node with entries from inside the tile.
                if (state == 0) {
                    link.node = link.to;
                } else {
                    auto [it, added] = sideNodes.try_emplace({link.to, state}, static_cast<uint32_t>(nodePolygon_.size()));
                    if (added) nodePolygon_.push_back(link.to);
                    link.node = it->second;
                }
            }
            links_.push_back(link);
            // An empty link still gets a portal, which keeps both arrays in step.
            portals_.push_back(to >= 0 ? portalOf(*p.tile, *p.poly, l) : Portal{});
        }
        p.linkCount = static_cast<uint32_t>(links_.size()) - p.firstLink;
        maxLinks_ = std::max(maxLinks_, static_cast<int>(p.linkCount));
        // A node's position is the midpoint of the portal Detour finds: the first link's to it.
        for (uint32_t k = 0; k < p.linkCount; ++k) {
            Link& link = links_[p.firstLink + k];
            if (link.to == kNone) continue;
            uint32_t first = k;
            // If links 1 and 3 both lead to polygon 9, both get the midpoint of portal 1, the one
            // linkBetween would pick. Their own portals stay distinct.
            for (uint32_t f = 0; f < k; ++f)
                if (links_[p.firstLink + f].to == link.to) {
                    first = f;
                    break;
                }
            const Portal& portal = portals_[p.firstLink + first];
            for (int c = 0; c < 3; ++c) link.mid[c] = (portal.left[c] + portal.right[c]) * 0.5f;
        }
    }
}

int PolygonGraph::indexOf(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_.decodePolyId(ref, salt, it, ip);
    if (it >= tileBase_.size() || tileBase_[it] < 0) return -1;
    const int index = tileBase_[it] + static_cast<int>(ip);
    // Comparing the whole reference catches an outdated salt as well as an index past the tile's
    // end. With base 40 and ten polygons, index 12 lands on entry 52, whose reference differs, so
    // the result is -1.
    return index < static_cast<int>(polygons_.size()) && polygons_[static_cast<std::size_t>(index)].ref == ref ? index : -1;
}

int PolygonGraph::linkBetween(uint32_t from, uint32_t to) const {
    const Polygon& p = polygons_[from];
    for (uint32_t k = 0; k < p.linkCount; ++k)
        if (links_[p.firstLink + k].to == to) return static_cast<int>(p.firstLink + k);
    return -1;
}

// Call it after the mesh's flags have changed, since it copies what the mesh holds at that moment.
// An unknown reference is ignored.
void PolygonGraph::refreshFlags(dtPolyRef ref) {
    const int i = indexOf(ref);
    if (i >= 0) flags_[static_cast<std::size_t>(i)] = polygons_[static_cast<std::size_t>(i)].poly->flags;
}

}  // namespace shadeon::detail
