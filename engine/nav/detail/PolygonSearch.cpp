/*
 * Runs A* from one polygon to another over the nodes of a PolygonGraph, where several nodes may
 * stand for one polygon. findPath seeds the open list with the start node, then repeatedly takes
 * the entry of lowest total, closes its node and relaxes its links, until a node of the end
 * polygon comes out or the list is empty. Parent links then give the path. Node records, heap and
 * result are members reused from search to search, so one object can serve only one search at a
 * time.
 */
#include "nav/detail/PolygonSearch.h"

#include <cmath>
#include <limits>

#include <recastnavigation/DetourCommon.h>

namespace shadeon::detail {

namespace {
constexpr float kHeuristicScale = 0.999f;  // Detour's: a little under the true distance
constexpr uint8_t kOpen = 1, kClosed = 2;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A NaN makes comparisons false, which would break the heap's order, and an infinite total would
// look like the filler entry.
bool finite3(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }
}  // namespace

// The graph is kept by reference and the arrays are sized once, so it must outlive this object and
// keep its node count. A node is in the open list at most once, so one entry per node plus the
// filler is enough.
PolygonSearch::PolygonSearch(const PolygonGraph& graph) : graph_(graph) {
    nodes_.resize(static_cast<std::size_t>(graph.nodeCount()));
    heap_.assign(static_cast<std::size_t>(graph.nodeCount()) + 1, Open{kInfinity, -1});
}

// Moves a hole up from `i` and writes `entry` once at the end. An equal parent stays above, since
// the test is strict.
inline void PolygonSearch::bubbleUp(int i, Open entry) {
    int parent = (i - 1) / 2;
    while (i > 0 && heap_[static_cast<std::size_t>(parent)].total > entry.total) {
        heap_[static_cast<std::size_t>(i)] = heap_[static_cast<std::size_t>(parent)];
        i = parent;
        parent = (i - 1) / 2;
    }
    heap_[static_cast<std::size_t>(i)] = entry;
}

// Down to a leaf along the smaller children, then up to where `entry` belongs (Detour's way,
// which decides the order of equal totals).
inline void PolygonSearch::trickleDown(int i, Open entry) {
    const int size = heapSize_;
    Open* heap = heap_.data();
    int child = i * 2 + 1;
    while (child < size) {
        // With two entries, child 1 is compared with the filler at 2 and wins; equal children go
        // to the left one.
        child += heap[child].total > heap[child + 1].total ? 1 : 0;  // heap[size] is +infinity
        heap[i] = heap[child];
        i = child;
        child = i * 2 + 1;
    }
    bubbleUp(i, entry);
}

bool PolygonSearch::findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                             const dtQueryFilter& filter, int maxNodes, dtPolyRef* path, int& pathCount, int maxPath) {
    // A false return leaves the count at 0 and polygons_ as the last answer set it.
    pathCount = 0;
    if (!graph_.usable() || !finite3(startPos) || !finite3(endPos)) return false;
    const int start = graph_.indexOf(startRef), end = graph_.indexOf(endRef);
    if (start < 0 || end < 0 || maxPath <= 0) return false;
    if (startRef == endRef) {
        path[0] = startRef;
        polygons_.assign(1, static_cast<uint32_t>(start));
        pathCount = 1;
        return true;
    }
    // A new stamp makes all node records stale without touching them. When it wraps to 0, old
    // stamps are cleared, or a record from long ago could pass for current.
    if (++stamp_ == 0) {
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
    int used = 0;
    Node* const nodes = nodes_.data();
    // Resets a record on its first use in this search, and returns null once `maxNodes` different
    // nodes have been used.
    auto node = [&](uint32_t key) -> Node* {
        Node& n = nodes[key];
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

    const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
    const uint32_t endPolygon = static_cast<uint32_t>(end);
    // A search that stops early leaves live entries, which would break the filler rule for a
    // shorter heap.
    for (int i = 0; i < heapSize_; ++i) heap_[static_cast<std::size_t>(i)] = {kInfinity, -1};  // left by the last search
    heapSize_ = 0;
    Node* first = node(static_cast<uint32_t>(start));
    if (!first) return false;
    dtVcopy(first->pos, startPos);
    first->parent = -1;
    first->cost = 0;
    first->total = dtVdist(startPos, endPos) * kHeuristicScale;
    first->flags = kOpen;
    ++heapSize_;
    bubbleUp(0, {first->total, start});
    int32_t lastBest = start;
    float lastBestCost = first->total;

    while (heapSize_ > 0) {
        const int32_t bestKey = heap_[0].node;
        --heapSize_;
        const Open tail = heap_[static_cast<std::size_t>(heapSize_)];
        // Must come before trickleDown, which reads this slot as the filler.
        heap_[static_cast<std::size_t>(heapSize_)] = {kInfinity, -1};
        if (heapSize_ > 0) trickleDown(0, tail);
        Node& best = nodes[bestKey];
        best.flags = static_cast<uint8_t>((best.flags & ~kOpen) | kClosed);
        const uint32_t bestPolygon = graph_.nodePolygon(static_cast<uint32_t>(bestKey));
        // Tested on removal, not on first reach, so a cheaper way in can still replace the first
        // one found.
        if (bestPolygon == endPolygon) {
            lastBest = bestKey;
            break;
        }
        const PolygonGraph::Polygon& bp = graph_.polygon(bestPolygon);
        const uint32_t parentPolygon =
            best.parent >= 0 ? graph_.nodePolygon(static_cast<uint32_t>(best.parent)) : PolygonGraph::kNone;
        // Detour's default costs: the distance, weighted by the area of the polygon crossed.
        const float bestAreaCost = filter.getAreaCost(bp.area);
        const PolygonGraph::Link* links = graph_.links(bp);
        for (uint32_t k = 0; k < bp.linkCount; ++k) {
            const PolygonGraph::Link& link = links[k];
            if (link.to == PolygonGraph::kNone || link.to == parentPolygon) continue;
            const PolygonGraph::Polygon& np = graph_.polygon(link.to);
            const uint16_t flags = graph_.flags(link.to);
            // With include 3 and exclude 2, flags 1 pass but flags 3 do not.
            if (!(flags & include) || (flags & exclude)) continue;
            Node* n = node(link.node);
            if (!n) return false;  // Detour would run out of nodes here: let it answer
            // The position is fixed by the first link that reaches the node; later, cheaper links
            // keep it.
            if (n->flags == 0) dtVcopy(n->pos, link.mid);
            float cost = 0, heuristic = 0;
            const float curCost = dtVdist(best.pos, n->pos) * bestAreaCost;
            // The last leg to `endPos` is paid here: cost 10, step 4 and last leg 3 give a total
            // of 17 with nothing left to estimate.
            if (link.to == endPolygon) {
                const float endCost = dtVdist(n->pos, endPos) * filter.getAreaCost(np.area);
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
            // A closed node reached more cheaply is opened again.
            n->flags = static_cast<uint8_t>(n->flags & ~kClosed);
            n->cost = cost;
            n->total = total;
            const int32_t key = static_cast<int32_t>(link.node);
            if (n->flags & kOpen) {
                // The total has only dropped, so the entry can only move up; bubbleUp also stores
                // the new total.
                for (int i = 0; i < heapSize_; ++i)
                    if (heap_[static_cast<std::size_t>(i)].node == key) {
                        bubbleUp(i, {total, key});
                        break;
                    }
            } else {
                n->flags |= kOpen;
                ++heapSize_;
                bubbleUp(heapSize_ - 1, {total, key});
            }
            // Remembers the node with the least estimated distance left, so an unreachable end
            // still yields a path towards it, and true.
            if (heuristic < lastBestCost) {
                lastBestCost = heuristic;
                lastBest = key;
            }
        }
    }

    // Back from the best node reached to the start, then written out start first.
    int count = 0;
    for (int32_t k = lastBest; k >= 0; k = nodes[k].parent) ++count;
    const int n = count < maxPath ? count : maxPath;
    polygons_.resize(static_cast<std::size_t>(n));
    int32_t k = lastBest;  // a path longer than the buffer keeps its start
    // With 5 nodes and room for 3, indices 4 and 3 are walked past and 2, 1, 0 written.
    for (int i = count - 1; i >= 0; --i) {
        if (i < n) {
            const uint32_t polygon = graph_.nodePolygon(static_cast<uint32_t>(k));
            polygons_[static_cast<std::size_t>(i)] = polygon;
            path[i] = graph_.polygon(polygon).ref;
        }
        k = nodes[k].parent;
    }
    pathCount = n;
    return true;
}

}  // namespace shadeon::detail
