#include "nav/detail/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace shadeon::detail {

namespace {
// Every rebuild clears and sums all cells, so their number follows the room for items: cells
// are widened until at most this many per item (and at least kMinCells in all), which keeps a
// rebuild for a few agents in a large level as cheap as the items themselves.
constexpr double kCellsPerItem = 16;
constexpr double kMinCells = 1024;
}

NeighbourGrid::NeighbourGrid(int capacity, const float* lo, const float* hi, float cellWidth, float cellHeight) {
    double scale = 1;
    auto cells = [&](int axis) {
        const double size = (axis == 1 ? cellHeight : cellWidth) * scale;
        return std::max(1.0, std::ceil((static_cast<double>(hi[axis]) - lo[axis]) / size) + 1);
    };
    const double maxCells = std::max(kMinCells, kCellsPerItem * capacity);
    while (cells(0) * cells(1) * cells(2) > maxCells) scale *= 2;
    for (int a = 0; a < 3; ++a) {
        lo_[a] = lo[a];
        dims_[a] = static_cast<int>(cells(a));
        invSize_[a] = static_cast<float>(1.0 / ((a == 1 ? cellHeight : cellWidth) * scale));
    }
    staged_.reserve(static_cast<std::size_t>(capacity));
    stagedCell_.reserve(static_cast<std::size_t>(capacity));
    items_.resize(static_cast<std::size_t>(capacity));
    starts_.assign(static_cast<std::size_t>(dims_[0]) * dims_[1] * dims_[2] + 1, 0);
}

int NeighbourGrid::cellOf(float v, int axis) const {
    const float c = std::floor((v - lo_[axis]) * invSize_[axis]);
    return c <= 0 ? 0 : c >= static_cast<float>(dims_[axis] - 1) ? dims_[axis] - 1 : static_cast<int>(c);
}

void NeighbourGrid::clear() {
    staged_.clear();
    stagedCell_.clear();
    maxHeight_ = 0;
}

void NeighbourGrid::add(int id, const float* pos, float height) {
    if (staged_.size() == items_.size()) return;  // never: the crowd holds at most capacity agents
    const int cell = (cellOf(pos[1], 1) * dims_[2] + cellOf(pos[2], 2)) * dims_[0] + cellOf(pos[0], 0);
    staged_.push_back({pos[0], pos[1], pos[2], height, id});
    stagedCell_.push_back(cell);
    maxHeight_ = std::max(maxHeight_, height);
}

void NeighbourGrid::build() {
    // A counting sort by cell; each item is in exactly one cell, so a query meets it once.
    std::fill(starts_.begin(), starts_.end(), 0);
    for (int c : stagedCell_) ++starts_[static_cast<std::size_t>(c) + 1];
    for (std::size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    // Fill each cell from its back, which leaves starts_[c + 1] at cell c's first item.
    for (std::size_t k = 0; k < staged_.size(); ++k)
        items_[static_cast<std::size_t>(--starts_[static_cast<std::size_t>(stagedCell_[k]) + 1])] = staged_[k];
    for (std::size_t c = 0; c + 1 < starts_.size(); ++c) starts_[c] = starts_[c + 1];
    starts_.back() = static_cast<int>(staged_.size());
}

int NeighbourGrid::query(const float* pos, float height, float range, int skip, Neighbour* result,
                         int maxResult) const {
    int n = 0;
    const float rangeSqr = range * range;
    // An item enters the list while nearer than `limit`: within range (inclusive) until the list
    // is full, then nearer than its farthest.
    float limit = std::nextafter(rangeSqr, INFINITY);
    // Only cells within the vertical reach of the tallest item can hold a neighbour.
    const float reach = (height + maxHeight_) * 0.5f;
    const int x0 = cellOf(pos[0] - range, 0), x1 = cellOf(pos[0] + range, 0);
    const int y0 = cellOf(pos[1] - reach, 1), y1 = cellOf(pos[1] + reach, 1);
    const int z0 = cellOf(pos[2] - range, 2), z1 = cellOf(pos[2] + range, 2);
    for (int iy = y0; iy <= y1; ++iy)
        for (int iz = z0; iz <= z1; ++iz) {
            // The cells x0 ... x1 of a row lie side by side: one run of items.
            const std::size_t row = static_cast<std::size_t>(iy * dims_[2] + iz) * static_cast<std::size_t>(dims_[0]);
            const Item* it = items_.data() + starts_[row + static_cast<std::size_t>(x0)];
            const Item* end = items_.data() + starts_[row + static_cast<std::size_t>(x1) + 1];
            for (; it != end; ++it) {
                const float dx = pos[0] - it->x, dz = pos[2] - it->z;
                const float d = dx * dx + dz * dz;
                const bool near = (std::fabs(pos[1] - it->y) < (height + it->height) / 2.0f) & (d < limit) &
                                  (it->id != skip);
                if (!near) continue;
                // Sorted insertion, nearest first, the farthest dropping off a full list.
                int i = std::min(n, maxResult - 1);
                while (i > 0 && d < result[i - 1].distSqr) {
                    result[i] = result[i - 1];
                    --i;
                }
                result[i] = {it->id, d};
                n = std::min(n + 1, maxResult);
                if (n == maxResult) limit = result[n - 1].distSqr;
            }
        }
    return n;
}

}  // namespace shadeon::detail
