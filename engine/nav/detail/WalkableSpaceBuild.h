#pragma once

struct rcCompactHeightfield;

namespace shadeon::detail {

class SpanColumns;
struct VoxelGrid;

// Fills `out` (freshly allocated, empty) with the open space above the walkable spans of sealed,
// filtered `columns` on `grid`: one span per walkable floor, its room up to the next solid span,
// and its link to each side's neighbour that an agent `clearance` cells tall can step to within
// `climb` cells. False when memory runs out.
bool buildWalkableSpace(const SpanColumns& columns, const VoxelGrid& grid, int clearance, int climb,
                        rcCompactHeightfield& out);

// Marks the walkable spans of `field` within `radius` cells of a wall or drop as not walkable.
// False when memory runs out.
bool erodeWalkableSpace(int radius, rcCompactHeightfield& field);

// Sets `field`'s distance of each span to the nearest edge of its area (2 a cell along an axis,
// 3 diagonally), smoothed over its eight neighbours where it exceeds 2, and its largest distance
// before smoothing. False when memory runs out.
bool buildEdgeDistances(rcCompactHeightfield& field);

}  // namespace shadeon::detail
