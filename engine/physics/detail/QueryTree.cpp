/*
 * Keeps collider boxes in a tree whose nodes hold up to four boxes each, one per lane, with each
 * bound stored as a row of four floats. A leaf is reached through a slot number that stays valid
 * when the tree is rebuilt, while the slot's node and lane change. New leaves go into pending
 * nodes that are extra roots beside the built tree; moves and removals write the lanes at once and
 * list built nodes whose boxes above need attention. update() then settles that work, either by
 * refitting boxes upwards or by rebuilding from the boxes in the lanes, so boxes above a moved
 * leaf may not contain it until update() has run.
 */
#include "physics/detail/QueryTree.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace shadeon::detail {

namespace {

// Half the surface area of a box: what the split cost weighs a group by.
float halfArea(const float min[3], const float max[3]) {
    // A box of 2 x 3 x 4 gives 6 + 12 + 8 = 26. The missing factor of two changes no comparison,
    // since areas are only compared with one another.
    const float x = max[0] - min[0], y = max[1] - min[1], z = max[2] - min[2];
    return x * y + y * z + z * x;
}

// Twelve bins give eleven places to cut a group.
constexpr int kBins = 12;

}  // namespace

// nodes_ and info_ grow together and share indices. The new node starts with four cleared lanes.
// Growing nodes_ may move its elements, so a Node reference must not be held across this call.
int32_t QueryTree::addNode(int32_t parentRef) {
    const auto index = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    info_.emplace_back().parent = parentRef;
    for (int lane = 0; lane < 4; ++lane) clearLane(index, lane);
    return index;
}

// Writes the box only; the caller sets the child reference. Boxes further up are not touched, so
// the caller must also see to the parents.
void QueryTree::setLane(int32_t node, int lane, const float min[3], const float max[3]) {
    Node& n = nodes_[static_cast<std::size_t>(node)];
    for (int a = 0; a < 3; ++a) {
        n.lo[a][lane] = min[a];
        n.hi[a][lane] = max[a];
    }
    info_[static_cast<std::size_t>(node)].valid |= 1u << lane;
}

void QueryTree::clearLane(int32_t node, int lane) {
    Node& n = nodes_[static_cast<std::size_t>(node)];
    // An unused lane collapses to a single point at kFar, and its valid bit is dropped so that
    // unionOf leaves it out.
    for (int a = 0; a < 3; ++a) n.lo[a][lane] = n.hi[a][lane] = kFar;
    n.child[lane] = 0;
    info_[static_cast<std::size_t>(node)].valid &= ~(1u << lane);
}

QueryTree::Box QueryTree::unionOf(int32_t node) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    const uint32_t valid = info_[static_cast<std::size_t>(node)].valid;
    if (valid == 0) return Box{{kFar, kFar, kFar}, {kFar, kFar, kFar}};  // nothing left below
    Box b;
#if defined(__SSE2__)
    // The lanes in use, with the others' bounds replaced so that they change no minimum or maximum.
    const __m128i bits = _mm_set_epi32(8, 4, 2, 1);
    // Lane i is kept when bit i of valid is set: valid = 5 keeps lanes 0 and 2. The aligned loads
    // below need each row of four bounds to start on a 16-byte boundary.
    const __m128 keep = _mm_castsi128_ps(
        _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(valid)), bits), bits));
    const __m128 high = _mm_set1_ps(kFar), low = _mm_set1_ps(-kFar);
    for (int a = 0; a < 3; ++a) {
        __m128 lo = _mm_or_ps(_mm_and_ps(keep, _mm_load_ps(n.lo[a])), _mm_andnot_ps(keep, high));
        __m128 hi = _mm_or_ps(_mm_and_ps(keep, _mm_load_ps(n.hi[a])), _mm_andnot_ps(keep, low));
        // Two rounds reduce four lanes to one: the first compares neighbours (0 with 1, 2 with 3),
        // the second compares the pairs, after which lane 0 holds the result for all four.
        lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
        hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
        lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
        hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
        b.min[a] = _mm_cvtss_f32(lo);
        b.max[a] = _mm_cvtss_f32(hi);
    }
#else
    b = Box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    for (int lane = 0; lane < 4; ++lane) {
        if (!(valid & (1u << lane))) continue;
        for (int a = 0; a < 3; ++a) {
            b.min[a] = std::min(b.min[a], n.lo[a][lane]);
            b.max[a] = std::max(b.max[a], n.hi[a][lane]);
        }
    }
#endif
    return b;
}

// Returns the slot number the caller needs for move() and remove(). The leaf becomes part of a
// root at once, without waiting for update().
int QueryTree::insert(ColliderEntry* entry, const float min[3], const float max[3]) {
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Into the newest pending node while it has room, else a new one.
    const auto last = static_cast<int32_t>(nodes_.size()) - 1;
    // Built nodes are never filled up here, even when they have a free lane. With no nodes at all,
    // last is -1 and the first test fails before info_.back() is evaluated.
    int32_t at = last >= builtNodes_ && info_.back().valid != 0xfu ? last : -1;
    if (at < 0) {
        at = addNode(-1);
        roots_.push_back(at);
    }
    int lane = 0;
    while (info_[static_cast<std::size_t>(at)].valid & (1u << lane)) ++lane;
    nodes_[static_cast<std::size_t>(at)].child[lane] = leafRef(entry);
    setLane(at, lane, min, max);
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.entry = entry;
    s.node = at;
    s.lane = static_cast<int8_t>(lane);
    ++live_;
    // remove() does not lower this count, so repeated adding and removing also leads to a rebuild.
    ++pending_;
    changed_ = true;
    return slot;
}

// The flag keeps a node from being listed twice, so the size of dirty_ is the number of distinct
// nodes, which update() compares with the tree's size.
void QueryTree::markDirty(int32_t nodeIndex) {
    NodeInfo& n = info_[static_cast<std::size_t>(nodeIndex)];
    if (n.parent < 0 || n.dirty) return;  // a root or pending node has nothing above it
    n.dirty = true;
    dirty_.push_back(nodeIndex);
}

void QueryTree::move(int slot, const float min[3], const float max[3]) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    const Node& n = nodes_[static_cast<std::size_t>(s.node)];
    bool same = true;
    for (int a = 0; a < 3; ++a) same = same && n.lo[a][s.lane] == min[a] && n.hi[a][s.lane] == max[a];
    if (same) return;
    setLane(s.node, s.lane, min, max);
    // Pending nodes have no boxes above them, so writing the lane is all they need; their moves
    // count neither as changes nor as a changed tree.
    if (s.node < builtNodes_) {
        // Boxes above that still hold it stay as they are: a walk needs them to contain, not to fit.
        if (!fitsInParent(s.node, min, max)) markDirty(s.node);
        ++changes_;
        changed_ = true;
    }
}

bool QueryTree::fitsInParent(int32_t node, const float min[3], const float max[3]) const {
    const int32_t parent = info_[static_cast<std::size_t>(node)].parent;
    if (parent < 0) return true;  // the root: nothing above
    // A parent reference packs node and lane as node * 4 + lane: 22 means lane 2 of node 5. Roots
    // hold -1, which is why the sign is tested before unpacking.
    const Node& p = nodes_[static_cast<std::size_t>(parent >> 2)];
    const int lane = parent & 3;
    for (int a = 0; a < 3; ++a)
        if (min[a] < p.lo[a][lane] || max[a] > p.hi[a][lane]) return false;
    return true;
}

// The slot number goes back on the free list and the next insert may hand it out again, so the
// caller must drop it.
void QueryTree::remove(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    clearLane(s.node, s.lane);
    if (s.node < builtNodes_) {
        markDirty(s.node);
        ++changes_;
        changed_ = true;
    }
    s = Slot{};
    freeSlots_.push_back(slot);
    --live_;
}

// Climbs towards the root, replacing the parent's lane until one already contains the box below. A
// union that merely shrank therefore stops at the first test and leaves the boxes above loose.
void QueryTree::refitUp(int32_t index) {
    for (;;) {
        const int32_t parent = info_[static_cast<std::size_t>(index)].parent;
        if (parent < 0) return;
        const Box b = unionOf(index);
        if (fitsInParent(index, b.min, b.max)) return;  // everything above already holds it
        setLane(parent >> 2, parent & 3, b.min, b.max);
        index = parent >> 2;
    }
}

void QueryTree::update() {
    changed_ = false;
    // With 800 built leaves the limit is 50, so the 51st insert triggers a rebuild; below 272
    // leaves the limit stays 16. This comes before refitting because a rebuild reads the leaf
    // boxes directly and throws the dirty list away.
    if (pending_ > std::max(16, builtLeaves_ / 16)) {
        rebuild();
        return;
    }
    if (!dirty_.empty()) {
        // With 40 built nodes, 11 dirty ones are enough for the full pass. Unlike refitUp it also
        // tightens boxes that have become too large. The loop ends before node 0, the root, which
        // has no parent lane to write.
        if (dirty_.size() * 4 > static_cast<std::size_t>(builtNodes_)) {
            // Many: every built node once, children before parents (a parent precedes its children).
            for (int32_t i = builtNodes_ - 1; i > 0; --i) {
                const int32_t parent = info_[static_cast<std::size_t>(i)].parent;
                const Box b = unionOf(i);
                setLane(parent >> 2, parent & 3, b.min, b.max);
            }
        } else {
            for (int32_t index : dirty_) refitUp(index);
        }
        for (int32_t index : dirty_) info_[static_cast<std::size_t>(index)].dirty = false;
        dirty_.clear();
    }
    // After about one change per leaf, a look at how much the boxes have grown: a crowd
    // milling about keeps its tree, one that has spread out gets a new one.
    if (changes_ > builtLeaves_ + 16) {
        // Reset even when the tree is kept, so that the cost, which visits all built nodes, is not
        // worked out again until as many changes have gathered.
        changes_ = 0;
        if (cost() > builtCost_ * 1.25f) rebuild();
    }
}

// Sums the half areas of the built nodes; pending nodes are left out. The figure means something
// only against builtCost_, taken when the same tree was new.
float QueryTree::cost() const {
    float sum = 0;
    for (int32_t i = 0; i < builtNodes_; ++i) {
        const Box b = unionOf(i);
        sum += halfArea(b.min, b.max);
    }
    return sum;
}

// Gathers built and pending leaves alike into one new tree. The boxes must be copied into the
// slots before nodes_ is cleared, since the lanes are where moves keep them current.
void QueryTree::rebuild() {
    ++builds_;
    scratch_.clear();
    for (int32_t slot = 0; slot < static_cast<int32_t>(slots_.size()); ++slot) {
        Slot& leaf = slots_[static_cast<std::size_t>(slot)];
        if (leaf.node < 0) continue;
        // The boxes as the lanes hold them, for the build to sort.
        const Node& n = nodes_[static_cast<std::size_t>(leaf.node)];
        for (int a = 0; a < 3; ++a) {
            leaf.min[a] = n.lo[a][leaf.lane];
            leaf.max[a] = n.hi[a][leaf.lane];
        }
        scratch_.push_back(slot);
    }
    nodes_.clear();
    info_.clear();
    roots_.clear();
    dirty_.clear();
    root_ = -1;
    if (!scratch_.empty()) {
        Box bounds;
        root_ = build(scratch_.data(), static_cast<int32_t>(scratch_.size()), -1, bounds);
        roots_.push_back(root_);
    }
    // Must be set before cost() runs, which loops up to builtNodes_. Nodes added from here on have
    // higher indices and count as pending.
    builtNodes_ = static_cast<int32_t>(nodes_.size());
    builtLeaves_ = live_;
    builtCost_ = cost();
    pending_ = 0;
    changes_ = 0;
}

// Builds the subtree over items first to first + count, reordering them in place so that each
// group is a contiguous run. The node is added before its children, which gives parents lower
// indices than their children, as the full pass in update() requires. The subtree's box is
// returned in bounds.
int32_t QueryTree::build(int32_t* first, int32_t count, int32_t parentRef, Box& bounds) {
    const int32_t index = addNode(parentRef);
    struct Group {
        int32_t* first;
        int32_t count;
        Box box;
    };
    const auto boxOf = [&](int32_t* items, int32_t n) {
        Box b{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
        for (int32_t i = 0; i < n; ++i) {
            const Slot& s = slots_[static_cast<std::size_t>(items[i])];
            for (int a = 0; a < 3; ++a) {
                b.min[a] = std::min(b.min[a], s.min[a]);
                b.max[a] = std::max(b.max[a], s.max[a]);
            }
        }
        return b;
    };
    Group groups[4];
    int groupCount = 1;
    groups[0] = {first, count, boxOf(first, count)};
    // Open the largest group until there are four (or only single leaves are left).
    while (groupCount < 4) {
        int pick = -1;
        float best = -1;
        for (int g = 0; g < groupCount; ++g) {
            const float area = halfArea(groups[g].box.min, groups[g].box.max);
            // Single leaves cannot be opened. Two leaves end up as two groups, and the loop then
            // stops with two lanes unused.
            if (groups[g].count > 1 && area > best) {
                best = area;
                pick = g;
            }
        }
        if (pick < 0) break;
        Group& g = groups[pick];
        // Binned surface-area split along the widest spread of the box centres.
        float cmin[3] = {kFar, kFar, kFar}, cmax[3] = {-kFar, -kFar, -kFar};
        const auto centre = [&](int32_t slot, int a) {
            const Slot& s = slots_[static_cast<std::size_t>(slot)];
            return (s.min[a] + s.max[a]) * 0.5f;
        };
        for (int32_t i = 0; i < g.count; ++i)
            for (int a = 0; a < 3; ++a) {
                cmin[a] = std::min(cmin[a], centre(g.first[i], a));
                cmax[a] = std::max(cmax[a], centre(g.first[i], a));
            }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (cmax[a] - cmin[a] > cmax[axis] - cmin[axis]) axis = a;
        const float extent = cmax[axis] - cmin[axis];
        int32_t split = 0;
        if (extent > 0) {
            const auto binOf = [&](int32_t slot) {
                // With centres from 0 to 6 the factor is 2, so a centre at 2.5 falls in bin 5. The
                // one at 6 gives 12, which the clamp brings back to bin 11.
                const int b = static_cast<int>((centre(slot, axis) - cmin[axis]) * (kBins / extent));
                return std::clamp(b, 0, kBins - 1);
            };
            Box bins[kBins];
            int counts[kBins] = {};
            for (Box& b : bins) b = Box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
            for (int32_t i = 0; i < g.count; ++i) {
                const int b = binOf(g.first[i]);
                const Slot& s = slots_[static_cast<std::size_t>(g.first[i])];
                ++counts[b];
                for (int a = 0; a < 3; ++a) {
                    bins[b].min[a] = std::min(bins[b].min[a], s.min[a]);
                    bins[b].max[a] = std::max(bins[b].max[a], s.max[a]);
                }
            }
            // Cost of cutting after bin k: area x count on both sides.
            float rightArea[kBins];
            int rightCount[kBins];
            Box acc = bins[kBins - 1];
            int accCount = counts[kBins - 1];
            // Sweeps from the right so that entry k describes bins k to 11 together. Entry 0 is
            // never filled, because a cut after bin k reads entry k + 1.
            for (int k = kBins - 1; k > 0; --k) {
                if (k < kBins - 1) {
                    for (int a = 0; a < 3; ++a) {
                        acc.min[a] = std::min(acc.min[a], bins[k].min[a]);
                        acc.max[a] = std::max(acc.max[a], bins[k].max[a]);
                    }
                    accCount += counts[k];
                }
                // An empty box runs from kFar to -kFar and its area would be meaningless, so no
                // leaves count as zero area.
                rightArea[k] = accCount > 0 ? halfArea(acc.min, acc.max) : 0;
                rightCount[k] = accCount;
            }
            Box left = bins[0];
            int leftCount = counts[0];
            float bestCost = -1;
            int bestCut = -1;
            for (int k = 0; k < kBins - 1; ++k) {
                if (k > 0) {
                    for (int a = 0; a < 3; ++a) {
                        left.min[a] = std::min(left.min[a], bins[k].min[a]);
                        left.max[a] = std::max(left.max[a], bins[k].max[a]);
                    }
                    leftCount += counts[k];
                }
                // A cut with nothing on one side would not divide the group.
                if (leftCount == 0 || rightCount[k + 1] == 0) continue;
                const float cost = halfArea(left.min, left.max) * static_cast<float>(leftCount) +
                                   rightArea[k + 1] * static_cast<float>(rightCount[k + 1]);
                if (bestCut < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestCut = k;
                }
            }
            if (bestCut >= 0)
                split = static_cast<int32_t>(
                    std::partition(g.first, g.first + g.count, [&](int32_t slot) { return binOf(slot) <= bestCut; }) -
                    g.first);
        }
        if (split <= 0 || split >= g.count) {
            // All centres in one bin: halves by position along the axis, ties by slot.
            split = g.count / 2;
            std::nth_element(g.first, g.first + split, g.first + g.count, [&](int32_t a, int32_t b) {
                const float ca = centre(a, axis), cb = centre(b, axis);
                return ca != cb ? ca < cb : a < b;
            });
        }
        Group right{g.first + split, g.count - split, boxOf(g.first + split, g.count - split)};
        // g refers to the opened group itself, so the right half has to be taken from the old
        // count before this overwrites it.
        g = Group{g.first, split, boxOf(g.first, split)};
        groups[groupCount++] = right;
    }
    bounds = Box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    for (int lane = 0; lane < groupCount; ++lane) {
        const Group& g = groups[lane];
        Box b = g.box;
        if (g.count == 1) {
            Slot& s = slots_[static_cast<std::size_t>(g.first[0])];
            s.node = index;
            s.lane = static_cast<int8_t>(lane);
            nodes_[static_cast<std::size_t>(index)].child[lane] = leafRef(s.entry);
        } else {
            const int32_t child = build(g.first, g.count, index * 4 + lane, b);
            // Child links are stored as the distance from this node, doubled, which leaves the
            // lowest bit clear: node 7 under node 3 is stored as 8. nodes_ is indexed afresh
            // because the recursive build may have moved its storage.
            nodes_[static_cast<std::size_t>(index)].child[lane] = int64_t{child - index} << 1;
        }
        setLane(index, lane, b.min, b.max);
        for (int a = 0; a < 3; ++a) {
            bounds.min[a] = std::min(bounds.min[a], b.min[a]);
            bounds.max[a] = std::max(bounds.max[a], b.max[a]);
        }
    }
    return index;
}

}  // namespace shadeon::detail
