/*
 * Turns a tile's solid span columns into Recast's compact heightfield of open floors, then narrows
 * the walkable part and measures each floor's distance from an edge. The heightfield is the shared
 * state: buildWalkableSpace fills its cells, spans, areas and links, and the two later steps reach
 * a neighbour as the neighbouring cell's first index plus the link. erodeWalkableSpace changes
 * area ids only, so links and indices stay valid after it. buildEdgeDistances compares area ids,
 * so it must run after the erosion for its distances to start at the narrowed border. Both
 * distance steps go through chamferSweeps and differ in the relaxation they pass in.
 */
#include "nav/detail/WalkableSpaceBuild.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include "nav/detail/SpanColumns.h"
#include "nav/detail/TriangleVoxeliser.h"

namespace shadeon::detail {

namespace {
// Ceiling given to the top span of a column, which has nothing above it; the stored height is cut
// to 255 afterwards.
constexpr int kOpenTop = 0xffff;
// A link holds the index of the neighbour's span within its column in six bits, one value of
// which means none.
constexpr int kMaxLinkLayer = RC_NOT_CONNECTED - 1;

// The two chamfer sweeps over every span: forward from the neighbours already passed (x - 1, and
// y - 1 with their diagonals), then backward from those on the other side.
template <class Relax>
void chamferSweeps(const rcCompactHeightfield& field, Relax&& relax) {
    const int w = field.width, h = field.height;
    const rcCompactCell* cells = field.cells;
    // Distances are updated in place, so this order matters: x - 1 and the row y - 1 already hold
    // this sweep's results when a span reads them, which carries a distance across the whole grid
    // in one pass. Order within a column is free, since links lead only to other columns.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& c = cells[x + y * w];
            for (int i = static_cast<int>(c.index), ni = static_cast<int>(c.index + c.count); i < ni; ++i) {
                relax(i, x, y, 0, 3);
                relax(i, x, y, 3, 2);
            }
        }
    // Rows and cells run in exactly the reverse order, so distances from the far sides travel back
    // and the lower of the two results stays.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            const rcCompactCell& c = cells[x + y * w];
            for (int i = static_cast<int>(c.index), ni = static_cast<int>(c.index + c.count); i < ni; ++i) {
                relax(i, x, y, 2, 1);
                relax(i, x, y, 1, 0);
            }
        }
}
}  // namespace

bool buildWalkableSpace(const SpanColumns& columns, const VoxelGrid& grid, int clearance, int climb,
                        rcCompactHeightfield& out) {
    const int w = columns.width(), h = columns.height();
    int spanCount = 0;
    // Counts the spans with a non-zero area. The fill loop below must skip by the same test, or it
    // would write past the arrays sized here.
    for (int c = 0; c < w * h; ++c)
        for (const SpanColumns::Span* s = columns.columnBegin(c); s != columns.columnEnd(c); ++s) spanCount += s->area != 0;

    out.width = w;
    out.height = h;
    out.spanCount = spanCount;
    out.walkableHeight = clearance;
    out.walkableClimb = climb;
    out.maxRegions = 0;
    std::copy_n(grid.bmin, 3, out.bmin);
    std::copy_n(grid.bmax, 3, out.bmax);
    // Raised by the clearance so that the bounds also hold an agent standing on the highest floor.
    out.bmax[1] += static_cast<float>(clearance) * grid.cellHeight;
    out.cs = grid.cellSize;
    out.ch = grid.cellHeight;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // These pointers are overwritten without being freed, so `out` must come in without arrays.
    // What was allocated before a failure stays in `out` for its owner to free.
    out.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cells, RC_ALLOC_PERM));
    out.spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * static_cast<std::size_t>(spanCount), RC_ALLOC_PERM));
    out.areas = static_cast<unsigned char*>(rcAlloc(static_cast<std::size_t>(spanCount), RC_ALLOC_PERM));
    // With no walkable spans the two span arrays have size zero and may be null, which is not a
    // failure.
    if (!out.cells || (spanCount > 0 && (!out.spans || !out.areas))) return false;
    std::memset(out.cells, 0, sizeof(rcCompactCell) * cells);
    std::memset(out.spans, 0, sizeof(rcCompactSpan) * static_cast<std::size_t>(spanCount));

    int idx = 0;
    for (int c = 0; c < w * h; ++c) {
        const SpanColumns::Span* const end = columns.columnEnd(c);
        const SpanColumns::Span* s = columns.columnBegin(c);
        // An empty column keeps the zeroed cell, index 0 and count 0, so loops over it do nothing.
        if (s == end) continue;
        rcCompactCell& cell = out.cells[c];
        cell.index = static_cast<unsigned>(idx);
        cell.count = 0;
        for (; s != end; ++s) {
            // An unwalkable span gets no entry of its own, but it still serves as the ceiling of
            // the span below through s[1].
            if (s->area == 0) continue;
            const int bot = s->smax;
            // The solid span's top is the floor and the next solid span's bottom the ceiling. A
            // span ending at 10 under one starting at 40 gives y = 10, h = 30; with nothing above,
            // 65535 - 10 is clamped to h = 255.
            const int top = s + 1 != end ? static_cast<int>(s[1].smin) : kOpenTop;
            out.spans[idx].y = static_cast<unsigned short>(std::clamp(bot, 0, 0xffff));
            out.spans[idx].h = static_cast<unsigned>(std::clamp(top - bot, 0, 0xff));
            out.areas[idx] = s->area;
            ++idx;
            cell.count = cell.count + 1;
        }
    }

    // Each span's link to the first span of each neighbouring column with room for an agent
    // between the two floors and ceilings and a step within the climb. Floors go up a column, so
    // a neighbour's floor more than a climb below one span is so for the spans above it too: each
    // side's walk starts where the last one's did.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& cell = out.cells[x + y * w];
            // `from` moves up as the column is walked, while `base` stays at the neighbour's first
            // span, because a link is counted from there.
            int from[4], end[4], base[4];
            for (int dir = 0; dir < 4; ++dir) {
                const int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
                if (nx >= 0 && ny >= 0 && nx < w && ny < h) {
                    const rcCompactCell& nc = out.cells[nx + ny * w];
                    base[dir] = from[dir] = static_cast<int>(nc.index);
                    end[dir] = static_cast<int>(nc.index + nc.count);
                } else {
                    // Off the grid the range is empty, so both walks below are skipped and the
                    // side stays unconnected.
                    base[dir] = from[dir] = end[dir] = 0;
                }
            }
            for (int i = static_cast<int>(cell.index), ni = static_cast<int>(cell.index + cell.count); i < ni; ++i) {
                rcCompactSpan& s = out.spans[i];
                const int sy = s.y, stop = s.y + s.h;
                unsigned con = 0;
                for (int dir = 0; dir < 4; ++dir) {
                    int link = RC_NOT_CONNECTED;
                    int k = from[dir];
                    const int nk = end[dir];
                    while (k < nk && out.spans[k].y + climb < sy) ++k;
                    // Kept for the next span up. With neighbour floors 0, 10 and 20 and a climb of
                    // 4, a span at 12 skips 0 and starts at 10; a later span at 22 skips 10 and
                    // starts at 20.
                    from[dir] = k;
                    for (; k < nk; ++k) {
                        const rcCompactSpan& ns = out.spans[k];
                        // Past a climb above, no floor is reachable.
                        if (ns.y > sy + climb) break;
                        // The shared opening runs from the higher floor to the lower ceiling.
                        // Floors 12 and 10 with ceilings 42 and 30 leave 30 - 12 = 18, enough for
                        // any clearance up to 18.
                        const int bot = std::max<int>(sy, ns.y);
                        const int top = std::min<int>(stop, ns.y + ns.h);
                        if (top - bot >= clearance) {
                            const int layer = k - base[dir];
                            // A higher index would spill into the next side's bits or read as the
                            // none value, so such a span is left unlinked.
                            if (layer > kMaxLinkLayer) continue;
                            link = layer;
                            break;
                        }
                    }
                    // Six bits per side, side 0 lowest. The none value has to be written out,
                    // since zero would mean a link to the neighbour's first span.
                    con |= static_cast<unsigned>(link) << (dir * 6);
                }
                s.con = con;
            }
        }
    return true;
}

bool erodeWalkableSpace(int radius, rcCompactHeightfield& field) {
    const int w = field.width, h = field.height;
    const rcCompactCell* cells = field.cells;
    const rcCompactSpan* spans = field.spans;
    unsigned char* areas = field.areas;
    // Starts at the largest byte, meaning no border found yet; the sweeps only ever lower it.
    std::vector<unsigned char> dist(static_cast<std::size_t>(field.spanCount), 0xff);

    // Distance 0 on spans that are not walkable or miss a walkable neighbour on some side.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& c = cells[x + y * w];
            for (int i = static_cast<int>(c.index), ni = static_cast<int>(c.index + c.count); i < ni; ++i) {
                if (areas[i] == RC_NULL_AREA) {
                    dist[static_cast<std::size_t>(i)] = 0;
                    continue;
                }
                const rcCompactSpan& s = spans[i];
                int open = 0;
                for (int dir = 0; dir < 4; ++dir) {
                    const int con = rcGetCon(s, dir);
                    // One missing side is enough to make the span a border, so the remaining sides
                    // need no look.
                    if (con == RC_NOT_CONNECTED) break;
                    const int n = static_cast<int>(cells[(x + rcGetDirOffsetX(dir)) + (y + rcGetDirOffsetY(dir)) * w].index) + con;
                    if (areas[n] == RC_NULL_AREA) break;
                    ++open;
                }
                if (open != 4) dist[static_cast<std::size_t>(i)] = 0;
            }
        }

    // Two sweeps of a chamfer distance (2 along an axis, 3 diagonally): forwards from the lower
    // left, taking (-1,0), (-1,-1), (0,-1), (1,-1); backwards, taking (1,0), (1,1), (0,1), (-1,1).
    const auto relax = [&](int i, int x, int y, int dir, int diagDir) {
        const rcCompactSpan& s = spans[i];
        const int con = rcGetCon(s, dir);
        // Without this link the diagonal is not tried either, as it is reached through the axis
        // neighbour's own link.
        if (con == RC_NOT_CONNECTED) return;
        const int ax = x + rcGetDirOffsetX(dir), ay = y + rcGetDirOffsetY(dir);
        const int ai = static_cast<int>(cells[ax + ay * w].index) + con;
        unsigned char& d = dist[static_cast<std::size_t>(i)];
        // The sum is capped at 255 before it is narrowed; otherwise 255 + 2 would wrap to 1 and
        // pass for a span next to the border.
        const unsigned char nd = static_cast<unsigned char>(std::min(dist[static_cast<std::size_t>(ai)] + 2, 255));
        if (nd < d) d = nd;
        const rcCompactSpan& as = spans[ai];
        const int acon = rcGetCon(as, diagDir);
        if (acon == RC_NOT_CONNECTED) return;
        const int aai = static_cast<int>(cells[(ax + rcGetDirOffsetX(diagDir)) + (ay + rcGetDirOffsetY(diagDir)) * w].index) + acon;
        const unsigned char dd = static_cast<unsigned char>(std::min(dist[static_cast<std::size_t>(aai)] + 3, 255));
        if (dd < d) d = dd;
    };
    chamferSweeps(field, relax);

    // Distances grow by 2 per cell along an axis, so radius 2 gives threshold 4: spans at 0 and 2
    // are cleared, one at 4 stays. Radius 0 clears nothing. The doubled radius must fit in a byte,
    // so 127 is the largest usable value.
    const unsigned char threshold = static_cast<unsigned char>(radius * 2);
    for (int i = 0; i < field.spanCount; ++i)
        if (dist[static_cast<std::size_t>(i)] < threshold) areas[i] = RC_NULL_AREA;
    return true;
}

bool buildEdgeDistances(rcCompactHeightfield& field) {
    const int w = field.width, h = field.height;
    const rcCompactCell* cells = field.cells;
    const rcCompactSpan* spans = field.spans;
    const unsigned char* areas = field.areas;
    const std::size_t n = static_cast<std::size_t>(field.spanCount);
    // A second run replaces the old distances. They are freed before the new allocation, so after
    // a failure the field holds none.
    if (field.dist) {
        rcFree(field.dist);
        field.dist = nullptr;
    }
    // Asks for at least one element, because a zero-size allocation may return null and would look
    // like a failure.
    auto* blurred = static_cast<unsigned short*>(rcAlloc(sizeof(unsigned short) * std::max<std::size_t>(n, 1), RC_ALLOC_PERM));
    if (!blurred) return false;
    std::vector<unsigned short> dist(n, 0xffff);
    const auto neighbour = [&](int x, int y, const rcCompactSpan& s, int dir) {
        return static_cast<int>(cells[(x + rcGetDirOffsetX(dir)) + (y + rcGetDirOffsetY(dir)) * w].index) + rcGetCon(s, dir);
    };

    // Distance 0 on spans with a side that leads to no span of the same area.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& c = cells[x + y * w];
            for (int i = static_cast<int>(c.index), ni = static_cast<int>(c.index + c.count); i < ni; ++i) {
                const rcCompactSpan& s = spans[i];
                int same = 0;
                // Unwalkable spans are treated as an area like the others, so a border lies on
                // both sides of a change of area, not only at walls and drops.
                for (int dir = 0; dir < 4; ++dir)
                    if (rcGetCon(s, dir) != RC_NOT_CONNECTED && areas[neighbour(x, y, s, dir)] == areas[i]) ++same;
                if (same != 4) dist[static_cast<std::size_t>(i)] = 0;
            }
        }

    // The two chamfer sweeps, as in erodeWalkableSpace, on 16-bit distances.
    const auto relax = [&](int i, int x, int y, int dir, int diagDir) {
        const rcCompactSpan& s = spans[i];
        if (rcGetCon(s, dir) == RC_NOT_CONNECTED) return;
        const int ai = neighbour(x, y, s, dir);
        unsigned short& d = dist[static_cast<std::size_t>(i)];
        // The sum is an int, so 0xffff + 2 does not wrap; it is narrowed only once it is known to
        // be below `d`.
        if (dist[static_cast<std::size_t>(ai)] + 2 < d) d = static_cast<unsigned short>(dist[static_cast<std::size_t>(ai)] + 2);
        const rcCompactSpan& as = spans[ai];
        if (rcGetCon(as, diagDir) == RC_NOT_CONNECTED) return;
        const int aai = neighbour(x + rcGetDirOffsetX(dir), y + rcGetDirOffsetY(dir), as, diagDir);
        if (dist[static_cast<std::size_t>(aai)] + 3 < d) d = static_cast<unsigned short>(dist[static_cast<std::size_t>(aai)] + 3);
    };
    chamferSweeps(field, relax);
    unsigned short maxDist = 0;
    for (unsigned short d : dist) maxDist = std::max(maxDist, d);
    // Taken before smoothing. It remains an upper bound afterwards, as the rounded mean of values
    // up to M cannot exceed M.
    field.maxDistance = maxDist;

    // Smoothing: the mean of the span and its eight neighbours, a missing neighbour counting as
    // the span itself.
    constexpr int kSmoothAbove = 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& c = cells[x + y * w];
            for (int i = static_cast<int>(c.index), ni = static_cast<int>(c.index + c.count); i < ni; ++i) {
                const int cd = dist[static_cast<std::size_t>(i)];
                // Borders and the spans one step from them keep their exact distance, so a border
                // stays at 0.
                if (cd <= kSmoothAbove) {
                    blurred[i] = static_cast<unsigned short>(cd);
                    continue;
                }
                const rcCompactSpan& s = spans[i];
                int sum = cd;
                for (int dir = 0; dir < 4; ++dir) {
                    if (rcGetCon(s, dir) == RC_NOT_CONNECTED) {
                        // Stands in for two of the nine values, the axis neighbour and the
                        // diagonal reached through it.
                        sum += cd * 2;
                        continue;
                    }
                    const int ai = neighbour(x, y, s, dir);
                    sum += dist[static_cast<std::size_t>(ai)];
                    const rcCompactSpan& as = spans[ai];
                    // Turning the same way at each side visits every diagonal once: four sides
                    // with two values each, plus the span itself, make nine.
                    const int dir2 = (dir + 1) & 3;
                    if (rcGetCon(as, dir2) != RC_NOT_CONNECTED)
                        sum += dist[static_cast<std::size_t>(neighbour(x + rcGetDirOffsetX(dir), y + rcGetDirOffsetY(dir), as, dir2))];
                    else
                        sum += cd;
                }
                // Rounds to the nearest whole number: a sum of 39 gives 44 / 9 = 4, and 40 gives
                // 45 / 9 = 5. The result goes to a separate array because later spans still need
                // the unsmoothed distances.
                blurred[i] = static_cast<unsigned short>((sum + 5) / 9);
            }
        }
    // The field now owns the array, which came from rcAlloc and so has to be released with rcFree.
    field.dist = blurred;
    return true;
}

}  // namespace shadeon::detail
