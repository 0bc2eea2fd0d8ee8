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

// The cut of a row's piece (x and y of each point, the row's z no longer matters) at x = `at`
// within a row: of the cell's part only its point count and lowest and highest y are kept, the
// rest goes on to the next cell. The same points as cutPolygon's; with `flat`, every y is the
// row's first (a level triangle's cut points keep its height exactly) and is not worked out.
template <bool flat>
void cutCell(const float* xs, const float* ys, int n, float at, int& nCell, float& ymin, float& ymax, float* restX,
             float* restY, int& nRest) {
    float d[12];
    for (int i = 0; i < n; ++i) d[i] = at - xs[i];
    int m = 0, k = 0;
    float lo = 0, hi = 0;
    const auto take = [&](float y) {
        if constexpr (!flat) {
            if (m == 0) {
                lo = hi = y;
            } else {
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
        ++m;
    };
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const bool inJ = d[j] >= 0;
        const bool inI = d[i] >= 0;
        if (inJ != inI) {
            const float t = d[j] / (d[j] - d[i]);
            restX[k] = xs[j] + (xs[i] - xs[j]) * t;
            if constexpr (flat) {
                restY[k] = ys[0];
            } else {
                restY[k] = ys[j] + (ys[i] - ys[j]) * t;
            }
            take(restY[k]);
            ++k;
            if (d[i] > 0) {
                take(ys[i]);
            } else if (d[i] < 0) {
                restX[k] = xs[i];
                restY[k] = ys[i];
                ++k;
            }
        } else {
            if (d[i] >= 0) {
                take(ys[i]);
                if (d[i] != 0) continue;
            }
            restX[k] = xs[i];
            restY[k] = ys[i];
            ++k;
        }
    }
    nCell = m;
    nRest = k;
    ymin = lo;
    ymax = hi;
}

// Adds the span [smin, smax] (heights above the grid's floor), clamped to the grid.
inline void addClamped(SpanColumns& columns, int x, int y, float smin, float smax, float top, float invHeight, uint8_t area,
                       int mergeClimb) {
    if (smax < 0.0f || smin > top) return;
    if (smin < 0.0f) smin = 0;
    if (smax > top) smax = top;
    const int ismin = std::clamp(static_cast<int>(std::floor(smin * invHeight)), 0, kMaxSpanHeight);
    const int ismax = std::clamp(static_cast<int>(std::ceil(smax * invHeight)), ismin + 1, kMaxSpanHeight);
    columns.addSpan(x, y, static_cast<uint16_t>(ismin), static_cast<uint16_t>(ismax), area, mergeClimb);
}

template <bool flat>
void voxeliseRow(const float* row, int nRow, int y, const VoxelGrid& g, float top, float invCell, float invHeight,
                 uint8_t area, int mergeClimb, SpanColumns& columns) {
    const int w = columns.width();
    float rowX[8], rowY[8], bufX[2][8], bufY[2][8];
    float minX = row[0], maxX = row[0];
    for (int i = 0; i < nRow; ++i) {
        rowX[i] = bufX[0][i] = row[i * 3];
        rowY[i] = bufY[0][i] = row[i * 3 + 1];
        minX = std::min(minX, rowX[i]);
        maxX = std::max(maxX, rowX[i]);
    }
    const int x0 = std::clamp(static_cast<int>((minX - g.bmin[0]) * invCell), 0, w - 1);
    const int x1 = std::clamp(static_cast<int>((maxX - g.bmin[0]) * invCell), 0, w - 1);
    const float level = rowY[0] - g.bmin[1];
    int n = nRow, cur = 0;
    for (int x = x0; x <= x1; ++x) {
        const float cx = g.bmin[0] + static_cast<float>(x) * g.cellSize;
        int nCell = 0, nRest = 0;
        float ymin, ymax;
        if constexpr (flat) {
            // A level piece's cells need only their point count, their height being the row's.
            // A cell after the first whose piece reaches past both of its lines holds at least
            // four points (two cut on each line), so such a run of cells takes its spans uncut,
            // and the row is cut once, at the run's last line, for the cells after it. Points
            // cut on a line lie a whole cell from the next cut, so their last bits never change
            // which side of a line a point is on, and the counts depend on nothing else.
            if (x > x0 && minX < cx && cx + g.cellSize < maxX) {
                int last = x;
                while (last < x1 && g.bmin[0] + static_cast<float>(last + 1) * g.cellSize + g.cellSize < maxX) ++last;
                for (int k = x; k <= last; ++k) addClamped(columns, k, y, level, level, top, invHeight, area, mergeClimb);
                const float lastCut = g.bmin[0] + static_cast<float>(last) * g.cellSize + g.cellSize;
                cutCell<true>(rowX, rowY, nRow, lastCut, nCell, ymin, ymax, bufX[cur ^ 1], bufY[cur ^ 1], nRest);
                cur ^= 1;
                n = nRest;
                x = last;
                continue;
            }
        }
        cutCell<flat>(bufX[cur], bufY[cur], n, cx + g.cellSize, nCell, ymin, ymax, bufX[cur ^ 1], bufY[cur ^ 1], nRest);
        cur ^= 1;
        n = nRest;
        if (nCell < 3) continue;
        if constexpr (flat)
            addClamped(columns, x, y, level, level, top, invHeight, area, mergeClimb);
        else
            addClamped(columns, x, y, ymin - g.bmin[1], ymax - g.bmin[1], top, invHeight, area, mergeClimb);
    }
}

void voxeliseTriangle(const float* v0, const float* v1, const float* v2, uint8_t area, const VoxelGrid& g,
                      float invCell, float invHeight, int mergeClimb, SpanColumns& columns) {
    const int h = columns.height();
    const float top = g.bmax[1] - g.bmin[1];
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(std::min(v0[a], v1[a]), v2[a]);
        hi[a] = std::max(std::max(v0[a], v1[a]), v2[a]);
    }
    if (g.bmin[0] > hi[0] || g.bmax[0] < lo[0] || g.bmin[1] > hi[1] || g.bmax[1] < lo[1] || g.bmin[2] > hi[2] ||
        g.bmax[2] < lo[2])
        return;
    const bool flat = v0[1] == v1[1] && v1[1] == v2[1];

    // The first row takes everything before the grid, the last everything after it.
    const int y0 = std::clamp(static_cast<int>((lo[2] - g.bmin[2]) * invCell), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>((hi[2] - g.bmin[2]) * invCell), 0, h - 1);

    float buf[7 * 3 * 3];
    float *in = buf, *row = buf + 7 * 3, *rest = row + 7 * 3;
    std::copy_n(v0, 3, in);
    std::copy_n(v1, 3, in + 3);
    std::copy_n(v2, 3, in + 6);
    int nIn = 3, nRow = 0;
    for (int y = y0; y <= y1; ++y) {
        const float cz = g.bmin[2] + static_cast<float>(y) * g.cellSize;
        cutPolygon(in, nIn, row, nRow, rest, nIn, cz + g.cellSize, 2);
        std::swap(in, rest);
        if (nRow < 3) continue;
        if (flat)
            voxeliseRow<true>(row, nRow, y, g, top, invCell, invHeight, area, mergeClimb, columns);
        else
            voxeliseRow<false>(row, nRow, y, g, top, invCell, invHeight, area, mergeClimb, columns);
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
