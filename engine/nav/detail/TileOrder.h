#pragma once
#include <vector>

namespace shadeon {
class NavGeometry;
}

namespace shadeon::detail {

// The tiles of a tilesX x tilesY grid (index x + y * tilesX), costliest first as far as the
// triangles show: each tile is weighed by its cells plus the cells the bounds of the triangles
// reaching into it (with its border) cover there. Workers that take tiles in this order do not
// end on one big tile while the others wait. Ties keep row order.
std::vector<int> tilesCostliestFirst(const NavGeometry& g, const float* meshMin, float tileWidth, float border,
                                     float cellSize, int tilesX, int tilesY);

}  // namespace shadeon::detail
