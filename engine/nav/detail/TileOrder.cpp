/*
 * Estimates the work of each tile in grid cells and returns the tile indices from costliest to
 * cheapest. Each tile starts from the cost of its own grid, and each triangle then adds the cells
 * its xz bounding box covers in the tiles it can touch.
 */
#include "nav/detail/TileOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "nav/NavGeometry.h"

namespace shadeon::detail {

std::vector<int> tilesCostliestFirst(const NavGeometry& g, const float* meshMin, float tileWidth, float border,
                                     float cellSize, int tilesX, int tilesY) {
    const int total = tilesX * tilesY;
    // The border lies on both sides: a width of 8, a border of 1 and cells of 0.5 give 20 x 20 =
    // 400 cells.
    const double tileCells = std::pow((tileWidth + 2 * border) / cellSize, 2.0);
    std::vector<double> cost(static_cast<std::size_t>(total), tileCells);
    const float* verts = g.vertices().data();
    const int* tris = g.triangles().data();
    const double cellArea = static_cast<double>(cellSize) * cellSize;
    for (std::size_t t = 0; t < g.triangleCount(); ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 2; ++a) {
                // The offset a * 2 picks x and z and skips the height.
                const float v = verts[tris[t * 3 + static_cast<std::size_t>(k)] * 3 + a * 2];
                lo[a] = std::min(lo[a], v);
                hi[a] = std::max(hi[a], v);
            }
        // Tiles overlap by their borders, so the range is widened both ways. With width 10 and
        // border 1, a point at 10.5 falls in tiles 0 and 1. Clamping keeps outlying triangles on
        // the grid.
        const auto first = [&](float v, int n) {
            return std::clamp(static_cast<int>(std::floor((v - border) / tileWidth)), 0, n - 1);
        };
        const auto last = [&](float v, int n) {
            return std::clamp(static_cast<int>(std::floor((v + border) / tileWidth)), 0, n - 1);
        };
        const float x0 = lo[0] - meshMin[0], x1 = hi[0] - meshMin[0];
        const float z0 = lo[1] - meshMin[2], z1 = hi[1] - meshMin[2];
        for (int ty = first(z0, tilesY); ty <= last(z1, tilesY); ++ty)
            for (int tx = first(x0, tilesX); tx <= last(x1, tilesX); ++tx) {
                const float bx0 = static_cast<float>(tx) * tileWidth - border, bx1 = bx0 + tileWidth + 2 * border;
                const float bz0 = static_cast<float>(ty) * tileWidth - border, bz1 = bz0 + tileWidth + 2 * border;
                // The extra cell keeps upright triangles from costing nothing: 2 by 0 with cells
                // of 0.5 counts as 2.5 * 0.5 / 0.25 = 5 cells.
                const double dx = std::max(0.0f, std::min(x1, bx1) - std::max(x0, bx0)) + cellSize;
                const double dz = std::max(0.0f, std::min(z1, bz1) - std::max(z0, bz0)) + cellSize;
                cost[static_cast<std::size_t>(tx + ty * tilesX)] += dx * dz / cellArea;
            }
    }
    std::vector<int> order(static_cast<std::size_t>(total));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so tiles of equal cost stay in index order and the result is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return cost[static_cast<std::size_t>(a)] > cost[static_cast<std::size_t>(b)]; });
    return order;
}

}  // namespace shadeon::detail
