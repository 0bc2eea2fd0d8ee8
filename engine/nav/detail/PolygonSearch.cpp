#include "nav/detail/PolygonSearch.h"

#include <recastnavigation/DetourCommon.h>

namespace shadeon::detail {

namespace {
constexpr float kHeuristicScale = 0.999f;  // Detour's: a little under the true distance
constexpr uint8_t kOpen = 1, kClosed = 2;

// The portal from `from` to `to` as Detour finds it: through the first link to `to`, clamped to
// the link's part of a tile edge.
void portalMid(const dtMeshTile& tile, const dtPoly& from, dtPolyRef to, float* mid) {
    const dtLink* link = nullptr;
    for (unsigned int i = from.firstLink; i != DT_NULL_LINK; i = tile.links[i].next)
        if (tile.links[i].ref == to) {
            link = &tile.links[i];
            break;
        }
    const int v0 = from.verts[link->edge];
    const int v1 = from.verts[(link->edge + 1) % static_cast<int>(from.vertCount)];
    float left[3], right[3];
    dtVcopy(left, &tile.verts[v0 * 3]);
    dtVcopy(right, &tile.verts[v1 * 3]);
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
        const float s = 1.0f / 255.0f;
        dtVlerp(left, &tile.verts[v0 * 3], &tile.verts[v1 * 3], link->bmin * s);
        dtVlerp(right, &tile.verts[v0 * 3], &tile.verts[v1 * 3], link->bmax * s);
    }
    mid[0] = (left[0] + right[0]) * 0.5f;
    mid[1] = (left[1] + right[1]) * 0.5f;
    mid[2] = (left[2] + right[2]) * 0.5f;
}
}  // namespace

PolygonSearch::PolygonSearch(const dtNavMesh& mesh) : mesh_(mesh) {
    const int tiles = mesh.getMaxTiles();
    tileBase_.assign(static_cast<std::size_t>(tiles), -1);
    for (int t = 0; t < tiles; ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        tileBase_[static_cast<std::size_t>(t)] = static_cast<int>(polygons_.size());
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i)
            polygons_.push_back({base | static_cast<dtPolyRef>(i), tile, &tile->polys[i], 0, 0});
    }
    for (Polygon& p : polygons_) {
        p.firstLink = static_cast<uint32_t>(links_.size());
        if (p.poly->getType() != DT_POLYTYPE_GROUND) {
            usable_ = false;  // off-mesh links are Detour's to follow
            continue;
        }
        for (unsigned int i = p.poly->firstLink; i != DT_NULL_LINK; i = p.tile->links[i].next) {
            const dtLink& l = p.tile->links[i];
            const int to = l.ref ? indexOf(l.ref) : -1;
            if (l.ref && to < 0) usable_ = false;
            Link link{};
            link.to = to < 0 ? UINT32_MAX : static_cast<uint32_t>(to);
            link.state = l.side != 0xff ? static_cast<uint8_t>(l.side >> 1) : 0;
            if (to >= 0) portalMid(*p.tile, *p.poly, l.ref, link.mid);
            links_.push_back(link);
        }
        p.linkCount = static_cast<uint32_t>(links_.size()) - p.firstLink;
    }
    nodes_.resize(polygons_.size() * kStates);
}

int PolygonSearch::indexOf(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_.decodePolyId(ref, salt, it, ip);
    if (it >= tileBase_.size() || tileBase_[it] < 0) return -1;
    const int index = tileBase_[it] + static_cast<int>(ip);
    return index < static_cast<int>(polygons_.size()) && polygons_[static_cast<std::size_t>(index)].ref == ref ? index : -1;
}

void PolygonSearch::bubbleUp(int i, Open entry) {
    int parent = (i - 1) / 2;
    while (i > 0 && heap_[static_cast<std::size_t>(parent)].total > entry.total) {
        heap_[static_cast<std::size_t>(i)] = heap_[static_cast<std::size_t>(parent)];
        i = parent;
        parent = (i - 1) / 2;
    }
    heap_[static_cast<std::size_t>(i)] = entry;
}

void PolygonSearch::trickleDown(int i, Open entry) {
    const int size = static_cast<int>(heap_.size());
    int child = i * 2 + 1;
    while (child < size) {
        if (child + 1 < size && heap_[static_cast<std::size_t>(child)].total > heap_[static_cast<std::size_t>(child + 1)].total)
            ++child;
        heap_[static_cast<std::size_t>(i)] = heap_[static_cast<std::size_t>(child)];
        i = child;
        child = i * 2 + 1;
    }
    bubbleUp(i, entry);
}

bool PolygonSearch::findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                             const dtQueryFilter& filter, int maxNodes, dtPolyRef* path, int& pathCount, int maxPath) {
    pathCount = 0;
    if (!usable_) return false;
    const int start = indexOf(startRef), end = indexOf(endRef);
    if (start < 0 || end < 0 || maxPath <= 0) return false;
    if (startRef == endRef) {
        path[0] = startRef;
        pathCount = 1;
        return true;
    }
    if (++stamp_ == 0) {
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
    int used = 0;
    auto node = [&](int polygon, int state) -> Node* {
        Node& n = nodes_[static_cast<std::size_t>(polygon * kStates + state)];
        if (n.stamp != stamp_) {
            if (used >= maxNodes) return nullptr;
            ++used;
            n.stamp = stamp_;
            n.flags = 0;
            n.parent = -1;
            n.cost = n.total = 0;
        }
        return &n;
    };
    auto keyOf = [&](const Node* n) { return static_cast<int32_t>(n - nodes_.data()); };

    const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
    heap_.clear();
    Node* first = node(start, 0);
    dtVcopy(first->pos, startPos);
    first->parent = -1;
    first->cost = 0;
    first->total = dtVdist(startPos, endPos) * kHeuristicScale;
    first->flags = kOpen;
    heap_.push_back({});
    bubbleUp(0, {first->total, keyOf(first)});
    int32_t lastBest = keyOf(first);
    float lastBestCost = first->total;

    while (!heap_.empty()) {
        const int32_t bestKey = heap_[0].node;
        const Open tail = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) trickleDown(0, tail);
        Node& best = nodes_[static_cast<std::size_t>(bestKey)];
        best.flags = static_cast<uint8_t>((best.flags & ~kOpen) | kClosed);
        const Polygon& bp = polygons_[static_cast<std::size_t>(bestKey / kStates)];
        if (bp.ref == endRef) {
            lastBest = bestKey;
            break;
        }
        const dtPolyRef parentRef = best.parent >= 0 ? polygons_[static_cast<std::size_t>(best.parent / kStates)].ref : 0;
        for (uint32_t k = 0; k < bp.linkCount; ++k) {
            const Link& link = links_[bp.firstLink + k];
            if (link.to == UINT32_MAX) continue;
            const Polygon& np = polygons_[link.to];
            if (np.ref == parentRef) continue;
            if (!(np.poly->flags & include) || (np.poly->flags & exclude)) continue;
            Node* n = node(static_cast<int>(link.to), link.state);
            if (!n) return false;  // Detour would run out of nodes here: let it answer
            if (n->flags == 0) dtVcopy(n->pos, link.mid);
            // Detour's default costs: the distance, weighted by the area of the polygon crossed.
            float cost = 0, heuristic = 0;
            const float curCost = dtVdist(best.pos, n->pos) * filter.getAreaCost(bp.poly->getArea());
            if (np.ref == endRef) {
                const float endCost = dtVdist(n->pos, endPos) * filter.getAreaCost(np.poly->getArea());
                cost = best.cost + curCost + endCost;
                heuristic = 0;
            } else {
                cost = best.cost + curCost;
                heuristic = dtVdist(n->pos, endPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            if ((n->flags & kOpen) && total >= n->total) continue;
            if ((n->flags & kClosed) && total >= n->total) continue;
            n->parent = bestKey;
            n->flags = static_cast<uint8_t>(n->flags & ~kClosed);
            n->cost = cost;
            n->total = total;
            const int32_t key = keyOf(n);
            if (n->flags & kOpen) {
                for (std::size_t i = 0; i < heap_.size(); ++i)
                    if (heap_[i].node == key) {
                        bubbleUp(static_cast<int>(i), {total, key});
                        break;
                    }
            } else {
                n->flags |= kOpen;
                heap_.push_back({});
                bubbleUp(static_cast<int>(heap_.size()) - 1, {total, key});
            }
            if (heuristic < lastBestCost) {
                lastBestCost = heuristic;
                lastBest = key;
            }
        }
    }

    // Back from the best node reached to the start, then written out start first.
    int count = 0;
    for (int32_t k = lastBest; k >= 0; k = nodes_[static_cast<std::size_t>(k)].parent) ++count;
    const int n = count < maxPath ? count : maxPath;
    int32_t k = lastBest;  // a path longer than the buffer keeps its start
    for (int i = count - 1; i >= 0; --i) {
        if (i < n) path[i] = polygons_[static_cast<std::size_t>(k / kStates)].ref;
        k = nodes_[static_cast<std::size_t>(k)].parent;
    }
    pathCount = n;
    return true;
}

}  // namespace shadeon::detail
