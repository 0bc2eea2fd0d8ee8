#pragma once
// The crowd's agents sorted into cells over the mesh's bounds (x, y and z), rebuilt every
// update, to find each agent's nearest neighbours on its own level: agents on the storeys above
// and below sit in other cells and never take the places of those beside it. Used by NavCrowd.
#include <vector>

namespace shadeon::detail {

class NeighbourGrid {
public:
    struct Neighbour {
        int id;
        float distSqr;  // across the ground [Unit: m^2]
    };

    // Room for `capacity` items per rebuild, over the box `lo` ... `hi` (x, y, z); cells
    // `cellWidth` across and `cellHeight` high (larger when the box would need many more cells
    // than `capacity`, to bound the cost of a rebuild).
    // Items outside the box count in its border cells.
    NeighbourGrid(int capacity, const float* lo, const float* hi, float cellWidth, float cellHeight);

    // Starts a new rebuild; add() every item, then build().
    void clear();
    // `pos` is x, y, z of the item's base; `height` its height.
    void add(int id, const float* pos, float height);
    void build();

    // The items nearest to `pos` across the ground, within `range` of it (inclusive) and whose
    // vertical gap to it is below half their heights together, nearest first; at most
    // `maxResult`, `skip` left out. Returns how many were written.
    int query(const float* pos, float height, float range, int skip, Neighbour* result, int maxResult) const;

private:
    struct Item {
        float x, y, z, height;
        int id;
    };
    int cellOf(float v, int axis) const;

    float lo_[3];
    float invSize_[3];
    int dims_[3];
    float maxHeight_ = 0;
    std::vector<Item> staged_;     // as added
    std::vector<int> stagedCell_;  // their cells
    std::vector<Item> items_;      // sorted by cell: x fastest, then z, then y
    std::vector<int> starts_;      // per cell, its first item in items_; one more at the end
};

}  // namespace shadeon::detail
