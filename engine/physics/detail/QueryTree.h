#pragma once
// A flat four-wide tree of the colliders' broadphase boxes for ray and box queries. Each node holds its
// four children's boxes side by side (one SIMD test checks all four), so a walk reads a few
// contiguous nodes instead of chasing Bullet's binary tree node by node.
//
// Keeping it current: a box that moves is written into its node at once, and the boxes above it
// are grown to hold it before the next query (they must contain their children, not fit them);
// a new box waits in a small pending node that every walk also reads; a removed box leaves an
// empty lane. The next query rebuilds the tree once enough boxes wait, or once moves have grown
// its boxes by a quarter.
#include <cstdint>
#include <vector>

namespace shadeon::detail {

struct ColliderEntry;

class QueryTree {
public:
    // Lanes hold this box when empty: far beyond any query, so no ray enters it.
    static constexpr float kFar = 1e30f;

    // Four children side by side, two cache lines. A child is 0 (empty lane), a leaf's entry
    // pointer with the lowest bit set, or a node's distance in nodes from this one, shifted
    // left by one: so a walk needs no tree to follow it.
    struct alignas(64) Node {
        float lo[3][4];  // per axis, the four children's lower bounds
        float hi[3][4];  // and upper bounds
        int64_t child[4];
    };
    static bool isLeaf(int64_t child) { return child & 1; }
    static ColliderEntry* leafEntry(int64_t child) { return reinterpret_cast<ColliderEntry*>(child & ~int64_t{1}); }
    static const Node* childNode(const Node& n, int64_t child) { return &n + (child >> 1); }
    static int64_t leafRef(ColliderEntry* e) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(e)) | 1; }

    // Adds a leaf box; returns its slot, which names it in move() and remove().
    int insert(ColliderEntry* entry, const float min[3], const float max[3]);
    void move(int slot, const float min[3], const float max[3]);
    void remove(int slot);
    // Brings the nodes up to date with the changes since the last call (see above).
    void prepare() {
        if (changed_) update();
    }

    // The nodes a walk starts from (the built root, then the pending nodes); valid after prepare().
    const std::vector<int32_t>& roots() const { return roots_; }
    const Node& node(int32_t index) const { return nodes_[static_cast<std::size_t>(index)]; }
    int leafCount() const { return live_; }
    // Times the tree was rebuilt (for tests of the rebuild policy).
    uint64_t builds() const { return builds_; }

private:
    struct Slot {
        ColliderEntry* entry = nullptr;
        float min[3], max[3];  // its box, copied from its lane while building
        int32_t node = -1;  // where its lane is; -1 while free
        int8_t lane = 0;
    };
    // What the walk does not read, beside each node.
    struct NodeInfo {
        int32_t parent = -1;  // node * 4 + lane of this node in its parent; -1 at a root
        uint32_t valid = 0;   // one bit per lane in use
        bool dirty = false;   // its boxes changed since the boxes above it were fitted
    };
    struct Box {
        float min[3], max[3];
    };

    void update();
    void rebuild();
    // The sum of the built nodes' surface areas: what a ray pays to walk the tree, roughly.
    float cost() const;
    int32_t build(int32_t* first, int32_t count, int32_t parentRef, Box& bounds);
    int32_t addNode(int32_t parentRef);
    void setLane(int32_t node, int lane, const float min[3], const float max[3]);
    void clearLane(int32_t node, int lane);
    Box unionOf(int32_t node) const;
    void refitUp(int32_t nodeIndex);
    // Whether [min, max] lies inside the node's box in its parent (always, for a root).
    bool fitsInParent(int32_t node, const float min[3], const float max[3]) const;
    void markDirty(int32_t nodeIndex);

    std::vector<Node> nodes_;
    std::vector<NodeInfo> info_;  // one per node
    std::vector<Slot> slots_;
    std::vector<int32_t> freeSlots_;
    std::vector<int32_t> roots_;
    std::vector<int32_t> dirty_;    // built nodes whose boxes changed
    std::vector<int32_t> scratch_;  // slot lists while building
    int32_t root_ = -1;
    int32_t builtNodes_ = 0;        // nodes_[0, builtNodes_) are the built tree; the rest are pending nodes
    int live_ = 0;                  // leaves in use
    int builtLeaves_ = 0;           // leaves the last build placed
    int pending_ = 0;               // leaves added since
    int changes_ = 0;               // moves and removals of built leaves since the last look
    float builtCost_ = 0;           // cost() when built
    bool changed_ = false;          // something changed since the last prepare()
    uint64_t builds_ = 0;
};

}  // namespace shadeon::detail
