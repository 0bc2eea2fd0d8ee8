#pragma once
// Walks query trees with reusable stacks: along a ray, nearest boxes first, pruned by the
// nearest hit found so far; or over the boxes that overlap a box. Four child boxes are tested
// at once.
#include <cstdint>
#include <initializer_list>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "math/Vec3.h"
#include "physics/detail/QueryTree.h"

namespace shadeon::detail {

class QueryWalk {
public:
    // Calls visit(entry, reach) for every leaf box the ray enters before `reach`; visit returns
    // the (possibly shorter) reach. Every tree given (null ones are skipped) is walked on one
    // stack, so the nearest hit in any prunes the others. The trees must be prepared.
    // [Limit: dir of unit length]
    template <class Visit>
    void ray(std::initializer_list<const QueryTree*> trees, Vec3 origin, Vec3 dir, float reach, Visit&& visit) {
        Ray r;
        for (int i = 0; i < 3; ++i) {
            r.o[i] = origin[i];
            r.inv[i] = dir[i] == 0 ? 1e18f : 1 / dir[i];
        }
        if (stack_.size() < 64) stack_.resize(64);
        Step* base = stack_.data();
        size_t top = 0;
        for (const QueryTree* tree : trees) {
            if (!tree) continue;
            for (int32_t root : tree->roots()) {
                if (top == stack_.size()) {
                    stack_.resize(stack_.size() * 2);
                    base = stack_.data();
                }
                base[top].item = reinterpret_cast<uintptr_t>(&tree->node(root));
                base[top++].enter = 0;
            }
        }
        // The nearest child of a node is walked next at once; the others wait on the stack.
        const QueryTree::Node* node = nullptr;
        for (;;) {
            if (!node) {
                if (top == 0) return;
                --top;
                const uintptr_t item = base[top].item;
                if (base[top].enter > reach) continue;
                if (item & 1) {
                    reach = visit(QueryTree::leafEntry(static_cast<int64_t>(item)), reach);
                    continue;
                }
                node = reinterpret_cast<const QueryTree::Node*>(item);
            }
            if (top + 4 > stack_.size()) {
                stack_.resize(stack_.size() * 2);
                base = stack_.data();
            }
            alignas(16) float enter[4];
            unsigned hits = enters(r, *node, reach, enter);
            // Hit children, farthest first.
            int order[4];
            int count = 0;
            for (; hits; hits &= hits - 1) {
                const int lane = __builtin_ctz(hits);
                if (node->child[lane] == 0) continue;  // an empty lane
                int at = count++;
                while (at > 0 && enter[order[at - 1]] < enter[lane]) {
                    order[at] = order[at - 1];
                    --at;
                }
                order[at] = lane;
            }
            const QueryTree::Node* parent = node;
            node = nullptr;
            if (count == 0) continue;
            for (int i = 0; i < count - 1; ++i) {
                const int64_t child = parent->child[order[i]];
                base[top].item = QueryTree::isLeaf(child) ? static_cast<uintptr_t>(child)
                                                          : reinterpret_cast<uintptr_t>(QueryTree::childNode(*parent, child));
                base[top++].enter = enter[order[i]];
            }
            const int64_t nearest = parent->child[order[count - 1]];
            if (QueryTree::isLeaf(nearest)) reach = visit(QueryTree::leafEntry(nearest), reach);
            else node = QueryTree::childNode(*parent, nearest);
        }
    }

    // A leaf's box as the tree holds it.
    struct LeafBox {
        float min[3], max[3];
        // Whether it overlaps [lo, hi] (touching counts).
        bool overlaps(const float lo[3], const float hi[3]) const {
            return !(min[0] > hi[0] || max[0] < lo[0] || min[1] > hi[1] || max[1] < lo[1] || min[2] > hi[2] ||
                     max[2] < lo[2]);
        }
    };

    // Calls visit(entry, box) for every leaf box overlapping [lo, hi] (touching counts), every
    // tree given (null ones skipped). The trees must be prepared.
    template <class Visit>
    void box(std::initializer_list<const QueryTree*> trees, const float lo[3], const float hi[3], Visit&& visit) {
        nodes_.clear();
        for (const QueryTree* tree : trees)
            if (tree)
                for (int32_t root : tree->roots()) nodes_.push_back(&tree->node(root));
        while (!nodes_.empty()) {
            const QueryTree::Node& n = *nodes_.back();
            nodes_.pop_back();
            for (unsigned hits = overlapping(n, lo, hi); hits; hits &= hits - 1) {
                const int lane = __builtin_ctz(hits);
                const int64_t child = n.child[lane];
                if (child == 0) continue;  // an empty lane
                if (QueryTree::isLeaf(child)) {
                    const LeafBox b{{n.lo[0][lane], n.lo[1][lane], n.lo[2][lane]}, {n.hi[0][lane], n.hi[1][lane], n.hi[2][lane]}};
                    visit(QueryTree::leafEntry(child), b);
                } else {
                    nodes_.push_back(QueryTree::childNode(n, child));
                }
            }
        }
    }

private:
    // Which of the node's children overlap [lo, hi]: per lane the comparisons of LeafBox::overlaps.
    static unsigned overlapping(const QueryTree::Node& n, const float lo[3], const float hi[3]) {
#if defined(__SSE2__)
        __m128 apart = _mm_setzero_ps();
        for (int a = 0; a < 3; ++a) {
            apart = _mm_or_ps(apart, _mm_cmpgt_ps(_mm_load_ps(n.lo[a]), _mm_set1_ps(hi[a])));
            apart = _mm_or_ps(apart, _mm_cmplt_ps(_mm_load_ps(n.hi[a]), _mm_set1_ps(lo[a])));
        }
        return ~static_cast<unsigned>(_mm_movemask_ps(apart)) & 0xfu;
#else
        unsigned hits = 0;
        for (int lane = 0; lane < 4; ++lane) {
            const LeafBox b{{n.lo[0][lane], n.lo[1][lane], n.lo[2][lane]}, {n.hi[0][lane], n.hi[1][lane], n.hi[2][lane]}};
            if (b.overlaps(lo, hi)) hits |= 1u << lane;
        }
        return hits;
#endif
    }

    struct alignas(16) Ray {
        float o[4] = {};
        float inv[4] = {};
    };
    struct Step {
        uintptr_t item;  // a node, or a leaf's entry with the lowest bit set
        float enter;
    };

    // Which of the node's children the ray enters before `reach` (bit per lane), and where
    // (0 when it starts inside). Per lane the same operations, in the same order, as a single
    // box test along three slabs.
    static unsigned enters(const Ray& r, const QueryTree::Node& n, float reach, float enter[4]) {
#if defined(__SSE2__)
        __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(reach);
        __m128 nearAxis[3], farAxis[3];
        for (int a = 0; a < 3; ++a) {
            const __m128 o = _mm_set1_ps(r.o[a]), inv = _mm_set1_ps(r.inv[a]);
            const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[a]), o), inv);
            const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[a]), o), inv);
            nearAxis[a] = _mm_min_ps(t0, t1);
            farAxis[a] = _mm_max_ps(t0, t1);
        }
        lo = _mm_max_ps(_mm_max_ps(_mm_max_ps(nearAxis[0], lo), nearAxis[1]), nearAxis[2]);
        hi = _mm_min_ps(_mm_min_ps(_mm_min_ps(farAxis[0], hi), farAxis[1]), farAxis[2]);
        _mm_store_ps(enter, lo);
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpngt_ps(lo, hi)));
#else
        const auto mx = [](float a, float b) { return a > b ? a : b; };
        const auto mn = [](float a, float b) { return a < b ? a : b; };
        unsigned hits = 0;
        for (int lane = 0; lane < 4; ++lane) {
            float nearAxis[3], farAxis[3];
            for (int a = 0; a < 3; ++a) {
                const float t0 = (n.lo[a][lane] - r.o[a]) * r.inv[a];
                const float t1 = (n.hi[a][lane] - r.o[a]) * r.inv[a];
                nearAxis[a] = mn(t0, t1);
                farAxis[a] = mx(t0, t1);
            }
            const float lo = mx(mx(mx(nearAxis[0], 0.0f), nearAxis[1]), nearAxis[2]);
            const float hi = mn(mn(mn(farAxis[0], reach), farAxis[1]), farAxis[2]);
            enter[lane] = lo;
            if (!(lo > hi)) hits |= 1u << lane;
        }
        return hits;
#endif
    }

    std::vector<Step> stack_;
    std::vector<const QueryTree::Node*> nodes_;
};

}  // namespace shadeon::detail
