#include "nav/detail/TriangleVoxeliser.h"

#include <algorithm>
#include <cmath>

#include "nav/detail/SpanColumns.h"

namespace shadeon::detail {

namespace {

constexpr int kMaxSpanHeight = (1 << 13) - 1;

// Cuts polygon `in` (n points) by the plane where coordinate `axis` equals `at`: the part at or
// below it goes to `below`, the rest to `above`. Points on the plane go to both.
void cutPolygon(const float* in, int n, float* below, int& nBelow, float* above, int& nAbove, float at, int axis) {
    float d[12];
    for (int i = 0; i < n; ++i) d[i] = at - in[i * 3 + axis];
    int m = 0, k = 0;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const bool inJ = d[j] >= 0;
        const bool inI = d[i] >= 0;
        if (inJ != inI) {
            const float s = d[j] / (d[j] - d[i]);
            below[m * 3 + 0] = in[j * 3 + 0] + (in[i * 3 + 0] - in[j * 3 + 0]) * s;
            below[m * 3 + 1] = in[j * 3 + 1] + (in[i * 3 + 1] - in[j * 3 + 1]) * s;
            below[m * 3 + 2] = in[j * 3 + 2] + (in[i * 3 + 2] - in[j * 3 + 2]) * s;
            above[k * 3 + 0] = below[m * 3 + 0];
            above[k * 3 + 1] = below[m * 3 + 1];
            above[k * 3 + 2] = below[m * 3 + 2];
            ++m;
            ++k;
            // The crossing point is in both already; point i goes to its own side only.
            if (d[i] > 0) {
                std::copy_n(in + i * 3, 3, below + m * 3);
                ++m;
            } else if (d[i] < 0) {
                std::copy_n(in + i * 3, 3, above + k * 3);
                ++k;
            }
        } else {
            if (d[i] >= 0) {
                std::copy_n(in + i * 3, 3, below + m * 3);
                ++m;
                if (d[i] != 0) continue;
            }
            std::copy_n(in + i * 3, 3, above + k * 3);
            ++k;
        }
    }
    nBelow = m;
    nAbove = k;
}

void voxeliseTriangle(const float* v0, const float* v1, const float* v2, uint8_t area, const VoxelGrid& g,
                      float invCell, float invHeight, int mergeClimb, SpanColumns& columns) {
    const int w = columns.width(), h = columns.height();
    const float top = g.bmax[1] - g.bmin[1];
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(std::min(v0[a], v1[a]), v2[a]);
        hi[a] = std::max(std::max(v0[a], v1[a]), v2[a]);
    }
    if (g.bmin[0] > hi[0] || g.bmax[0] < lo[0] || g.bmin[1] > hi[1] || g.bmax[1] < lo[1] || g.bmin[2] > hi[2] ||
        g.bmax[2] < lo[2])
        return;

    const int y0 = std::clamp(static_cast<int>((lo[2] - g.bmin[2]) * invCell), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>((hi[2] - g.bmin[2]) * invCell), 0, h - 1);

    float buf[7 * 3 * 4];
    float *in = buf, *row = buf + 7 * 3, *p1 = row + 7 * 3, *p2 = p1 + 7 * 3;
    std::copy_n(v0, 3, in);
    std::copy_n(v1, 3, in + 3);
    std::copy_n(v2, 3, in + 6);
    int nIn = 3, nRow = 0;
    for (int y = y0; y <= y1; ++y) {
        const float cz = g.bmin[2] + static_cast<float>(y) * g.cellSize;
        cutPolygon(in, nIn, row, nRow, p1, nIn, cz + g.cellSize, 2);
        std::swap(in, p1);
        if (nRow < 3) continue;
        float minX = row[0], maxX = row[0];
        for (int i = 1; i < nRow; ++i) {
            minX = std::min(minX, row[i * 3]);
            maxX = std::max(maxX, row[i * 3]);
        }
        const int x0 = std::clamp(static_cast<int>((minX - g.bmin[0]) * invCell), 0, w - 1);
        const int x1 = std::clamp(static_cast<int>((maxX - g.bmin[0]) * invCell), 0, w - 1);
        int nCell = 0, nRest = nRow;
        for (int x = x0; x <= x1; ++x) {
            const float cx = g.bmin[0] + static_cast<float>(x) * g.cellSize;
            cutPolygon(row, nRest, p1, nCell, p2, nRest, cx + g.cellSize, 0);
            std::swap(row, p2);
            if (nCell < 3) continue;
            float smin = p1[1], smax = p1[1];
            for (int i = 1; i < nCell; ++i) {
                smin = std::min(smin, p1[i * 3 + 1]);
                smax = std::max(smax, p1[i * 3 + 1]);
            }
            smin -= g.bmin[1];
            smax -= g.bmin[1];
            if (smax < 0.0f || smin > top) continue;
            if (smin < 0.0f) smin = 0;
            if (smax > top) smax = top;
            const int ismin = std::clamp(static_cast<int>(std::floor(smin * invHeight)), 0, kMaxSpanHeight);
            const int ismax = std::clamp(static_cast<int>(std::ceil(smax * invHeight)), ismin + 1, kMaxSpanHeight);
            columns.addSpan(x, y, static_cast<uint16_t>(ismin), static_cast<uint16_t>(ismax), area, mergeClimb);
        }
    }
}

}  // namespace

void voxeliseTriangles(const float* verts, const int* tris, const uint8_t* areas, int triangleCount,
                       const VoxelGrid& grid, int mergeClimb, SpanColumns& columns) {
    const float invCell = 1.0f / grid.cellSize;
    const float invHeight = 1.0f / grid.cellHeight;
    for (int t = 0; t < triangleCount; ++t)
        voxeliseTriangle(&verts[tris[t * 3] * 3], &verts[tris[t * 3 + 1] * 3], &verts[tris[t * 3 + 2] * 3], areas[t], grid,
                         invCell, invHeight, mergeClimb, columns);
}

}  // namespace shadeon::detail
