#pragma once
#include <cstdint>

namespace shadeon::detail {

class SpanColumns;

// The grid a tile's triangles are voxelised into: its lower corner and upper bounds in world
// space, the cell's side and height. [Unit: m]
struct VoxelGrid {
    float bmin[3];
    float bmax[3];
    float cellSize;
    float cellHeight;
};

// Adds the solid spans of triangles `tris` (three vertex indices each into `verts`, x y z per
// vertex), triangle t with area id areas[t], to `columns` (sized to the grid). Each triangle is
// cut into the rows and then the cells it crosses; a cell's piece spans its lowest to highest
// point, clamped to the grid's height.
void voxeliseTriangles(const float* verts, const int* tris, const uint8_t* areas, int triangleCount,
                       const VoxelGrid& grid, int mergeClimb, SpanColumns& columns);

}  // namespace shadeon::detail
