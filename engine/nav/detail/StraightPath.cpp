/*
 * Finds the corners of the shortest line through a corridor of polygons by narrowing a funnel from
 * portal to portal. Polygon references are first turned into graph indices, then the portals are
 * gathered, both end positions are moved onto their polygons, and the funnel emits a corner
 * whenever one side crosses the other. A true result can also mean that the corner limit cut the
 * path short. The portal and polygon lists are scratch space kept between calls, so one object
 * must not run two searches at once.
 */
#include "nav/detail/StraightPath.h"

#include <cmath>

#include <recastnavigation/DetourCommon.h>

#include "nav/detail/PolygonMath.h"

namespace shadeon::detail {

namespace {
bool finite3(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Adds corners as Detour does: one close to the last (within 1/16384 m) replaces nothing and
// ends nothing; the last that fits, or the end, stops the pass.
class Corners {
public:
    Corners(float* out, int& count, int max) : out_(out), count_(count), max_(max) {}
    // False once the pass is over.
    bool add(const float* p, bool end) {
        if (count_ > 0 && dtVequal(&out_[(count_ - 1) * 3], p)) return true;
        // Copies before testing the limit, so there must be room for one more. That holds because
        // maxCorners is at least 1 and callers stop at the first false.
        dtVcopy(&out_[count_ * 3], p);
        ++count_;
        return count_ < max_ && !end;
    }

private:
    float* out_;
    int& count_;
    int max_;
};
}  // namespace

void StraightPath::closestPointOnBoundary(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float* closest) {
    float verts[DT_VERTS_PER_POLYGON * 3];
    float edged[DT_VERTS_PER_POLYGON], edget[DT_VERTS_PER_POLYGON];
    const int nv = poly.vertCount;
    for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile.verts[poly.verts[i] * 3]);
    // Inside: the point itself (the edge distances Detour works out with the test go unused).
    if (polymath::pointInPolygon(pos, verts, nv)) {
        dtVcopy(closest, pos);
        return;
    }
    // Fills edged with the squared distance to each edge and edget with the position of the
    // nearest point along it, from 0 to 1.
    polymath::distancePtPolyEdgesSqr(pos, verts, nv, edged, edget);
    float dmin = edged[0];
    int imin = 0;
    for (int i = 1; i < nv; ++i)
        if (edged[i] < dmin) {
            dmin = edged[i];
            imin = i;
        }
    // Edge i runs from vertex i to the next, and the modulo closes the outline: with four
    // vertices, edge 3 goes from vertex 3 to vertex 0.
    polymath::lerp(closest, &verts[imin * 3], &verts[((imin + 1) % nv) * 3], edget[imin]);
}

bool StraightPath::find(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                        float* corners, int& count, int maxCorners) {
    count = 0;
    if (pathSize <= 0 || !path[0]) return false;
    polygons_.resize(static_cast<std::size_t>(pathSize));
    for (int i = 0; i < pathSize; ++i) {
        const int p = graph_.indexOf(path[i]);
        if (p < 0) return false;
        polygons_[static_cast<std::size_t>(i)] = static_cast<uint32_t>(p);
    }
    return findOnPolygons(startPos, endPos, polygons_.data(), pathSize, corners, count, maxCorners);
}

bool StraightPath::findOnPolygons(const float* startPos, const float* endPos, const uint32_t* path, int pathSize,
                                  float* corners, int& count, int maxCorners) {
    count = 0;
    if (!graph_.usable() || !finite3(startPos) || !finite3(endPos) || pathSize <= 0 || maxCorners <= 0) return false;
    portals_.resize(static_cast<std::size_t>(pathSize));
    // There is one portal fewer than polygons. The last slot is not filled, and the funnel uses
    // the end point in its place.
    for (int i = 0; i + 1 < pathSize; ++i) {
        const int link = graph_.linkBetween(path[i], path[i + 1]);
        if (link < 0) return false;
        portals_[static_cast<std::size_t>(i)] = &graph_.portal(static_cast<uint32_t>(link));
    }
    const uint32_t first = path[0], from = path[pathSize - 1];
    const PolygonGraph::Polygon& a = graph_.polygon(first);
    const PolygonGraph::Polygon& b = graph_.polygon(from);
    float closestStart[3], closestEnd[3];
    closestPointOnBoundary(*a.tile, *a.poly, startPos, closestStart);
    closestPointOnBoundary(*b.tile, *b.poly, endPos, closestEnd);

    Corners out(corners, count, maxCorners);
    if (!out.add(closestStart, false)) return true;
    // A single polygon is convex, so the start and end points alone make the path.
    if (pathSize > 1) {
        float apex[3], left[3], right[3];
        dtVcopy(apex, closestStart);
        dtVcopy(left, apex);
        dtVcopy(right, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        bool leftIsEnd = false, rightIsEnd = false;  // whether the funnel's side is the end point
        for (int i = 0; i < pathSize; ++i) {
            const float* l;
            const float* r;
            const bool last = i + 1 >= pathSize;
            if (!last) {
                l = portals_[static_cast<std::size_t>(i)]->left;
                r = portals_[static_cast<std::size_t>(i)]->right;
                // Starting right at the first portal: go on from the next.
                if (i == 0) {
                    float t;
                    // The distance is squared, hence the squared limit of 0.001.
                    if (polymath::distancePtSegSqr2D(apex, l, r, t) < 0.001f * 0.001f) continue;
                }
            } else {
                // Both sides meet in the end point, which closes the funnel.
                l = r = closestEnd;
            }
            // Moves the right side if that does not widen the funnel. Take the apex at (0, 0) in
            // xz, right at (1, 1) and left at (-1, 1): a new r of (0, 1) gives -1 here and 1
            // against the left, so the funnel narrows. An r of (-2, 1) gives -3 and -1, so it has
            // crossed the left. A side still lying on the apex accepts any such point.
            if (dtTriArea2D(apex, right, r) <= 0.0f) {
                if (dtVequal(apex, right) || dtTriArea2D(apex, left, r) > 0.0f) {
                    dtVcopy(right, r);
                    rightIsEnd = last;
                    rightIndex = i;
                } else {
                    // The right side crosses the left: the left is a corner, start again there.
                    dtVcopy(apex, left);
                    apexIndex = leftIndex;
                    if (!out.add(apex, leftIsEnd)) return true;
                    dtVcopy(left, apex);
                    dtVcopy(right, apex);
                    leftIndex = rightIndex = apexIndex;
                    // The loop's increment follows, so the scan resumes at the portal after the
                    // one the corner came from, going over later portals again from the new apex.
                    i = apexIndex;
                    continue;
                }
            }
            // The mirror image for the left side, reached when the right side did not force a
            // restart.
            if (dtTriArea2D(apex, left, l) >= 0.0f) {
                if (dtVequal(apex, left) || dtTriArea2D(apex, right, l) < 0.0f) {
                    dtVcopy(left, l);
                    leftIsEnd = last;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, right);
                    apexIndex = rightIndex;
                    if (!out.add(apex, rightIsEnd)) return true;
                    dtVcopy(left, apex);
                    dtVcopy(right, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    out.add(closestEnd, true);
    return true;
}

}  // namespace shadeon::detail
