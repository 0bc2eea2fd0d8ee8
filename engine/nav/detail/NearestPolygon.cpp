/*
 * Finds the polygon nearest to a point in two passes over the polygon graph. The first pass walks
 * the tiles under the query box, drops leaves whose boxes miss it or whose flags the filter
 * refuses, and gives each survivor a lower bound on its score. The second pass takes them in order
 * of that bound, measures the exact point on the detail surface and stops once no later candidate
 * can win. Both passes share the member list candidates_, so two threads must not call find on one
 * object at the same time.
 */
#include "nav/detail/NearestPolygon.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include <recastnavigation/DetourCommon.h>

#include "nav/detail/PolygonMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace shadeon::detail {

namespace {
bool finite3(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Corner indexes below vertCount name the polygon's own vertices, and the rest count on into its
// detail vertices. With vertCount 5, index 7 is detail vertex vertBase + 2. The results point into
// the tile's arrays.
void triangleVerts(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& pd, const unsigned char* t,
                   const float* v[3]) {
    for (int k = 0; k < 3; ++k)
        v[k] = t[k] < poly.vertCount ? &tile.verts[poly.verts[t[k]] * 3]
                                     : &tile.detailVerts[(pd.vertBase + static_cast<unsigned>(t[k] - poly.vertCount)) * 3];
}

// The nearest point of the detail triangles' edges: the outer edges only, or every edge once.
template <bool kOuterOnly>
void closestOnDetailEdges(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float* closest) {
    // The polygon's index comes from its address, so `poly` has to be a reference into tile.polys
    // and not a copy.
    const dtPolyDetail& pd = tile.detailMeshes[&poly - tile.polys];
    float dmin = FLT_MAX, tmin = 0;
    const float* pmin = nullptr;
    const float* pmax = nullptr;
    // The fourth byte of a detail triangle holds two flag bits per edge. One mask over all three
    // edges lets a triangle without an outer edge be skipped before its vertices are fetched.
    constexpr int kAnyOuterEdge = (DT_DETAIL_EDGE_BOUNDARY << 0) | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    for (int i = 0; i < pd.triCount; ++i) {
        const unsigned char* t = &tile.detailTris[(pd.triBase + static_cast<unsigned>(i)) * 4];
        if (kOuterOnly && (t[3] & kAnyOuterEdge) == 0) continue;
        const float* v[3];
        triangleVerts(tile, poly, pd, t, v);
        for (int k = 0, j = 2; k < 3; j = k++) {
            // Two triangles share an inner edge and run along it in opposite directions, so the
            // index order picks one of them: 2 to 5 is skipped, 5 to 2 is measured. Outer edges
            // belong to one triangle and are measured whatever their order.
            if ((dtGetDetailTriEdgeFlags(t[3], j) & DT_DETAIL_EDGE_BOUNDARY) == 0 && (kOuterOnly || t[j] < t[k])) continue;
            float s;
            const float d = polymath::distancePtSegSqr2D(pos, v[j], v[k], s);
            if (d < dmin) {
                dmin = d;
                tmin = s;
                pmin = v[j];
                pmax = v[k];
            }
        }
    }
    // Without a measured edge `closest` keeps what the caller put there, which is why the callers
    // fill it with `pos` first.
    if (pmin) polymath::lerp(closest, pmin, pmax, tmin);
}

// The detail surface's height under or over `pos`; false when `pos` is not over the polygon.
bool polygonHeight(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float& height) {
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nv = poly.vertCount;
    for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile.verts[poly.verts[i] * 3]);
    if (!polymath::pointInPolygon(pos, verts, nv)) return false;
    const dtPolyDetail& pd = tile.detailMeshes[&poly - tile.polys];
    for (int j = 0; j < pd.triCount; ++j) {
        const float* v[3];
        triangleVerts(tile, poly, pd, &tile.detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4], v);
        float h;
        if (polymath::closestHeightPointTriangle(pos, v[0], v[1], v[2], h)) {
            height = h;
            return true;
        }
    }
    // The point is over the outline, yet rounding or a very thin triangle can make every triangle
    // test fail. The height then comes from the nearest detail edge, inner ones included, and only
    // that height is used.
    float closest[3];
    dtVcopy(closest, pos);
    closestOnDetailEdges<false>(tile, poly, pos, closest);
    height = closest[1];
    return true;
}

// How far `p` is outside [lo, hi].
float outside(float p, float lo, float hi) { return std::max({0.0f, lo - p, p - hi}); }
}  // namespace

void closestPointOnPolygon(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float* closest, bool& over) {
    dtVcopy(closest, pos);
    // Only the height is replaced here. When the point is not over the polygon, closest[1] is left
    // as it was.
    over = polygonHeight(tile, poly, pos, closest[1]);
    if (!over) closestOnDetailEdges<true>(tile, poly, pos, closest);
}

bool NearestPolygon::find(const float* center, const float* halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                          float* nearest) {
    // Checked before any tile or box arithmetic, because converting NaN or infinity to an integer
    // is undefined. On this return `ref` and `nearest` are untouched.
    if (!graph_.usable() || !finite3(center) || !finite3(halfExtents)) return false;
    ref = 0;
    const dtNavMesh& mesh = graph_.mesh();
    float qmin[3], qmax[3];
    dtVsub(qmin, center, halfExtents);
    dtVadd(qmax, center, halfExtents);
    int minx = 0, miny = 0, maxx = 0, maxy = 0;
    mesh.calcTileLoc(qmin, &minx, &miny);
    mesh.calcTileLoc(qmax, &maxx, &maxy);

    // The polygons Detour would look at, in its order, each with a bound on how well it can
    // score: its box's distance from the centre, less a margin for rounding (and within the
    // climb height above or below a polygon the centre may be over, which scores 0).
    const float margin = 1e-4f * (1 + std::abs(center[0]) + std::abs(center[1]) + std::abs(center[2]));
    const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
    candidates_.clear();
    uint32_t rank = 0;
    constexpr int kMaxLayers = 32;
    const dtMeshTile* tiles[kMaxLayers];
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x) {
            const int count = mesh.getTilesAt(x, y, tiles, kMaxLayers);
            for (int t = 0; t < count; ++t) {
                const dtMeshTile& tile = *tiles[t];
                const float* tbmin = tile.header->bmin;
                const float* tbmax = tile.header->bmax;
                const float qfac = tile.header->bvQuantFactor;
                unsigned short bmin[3], bmax[3];
                for (int k = 0; k < 3; ++k) {
                    // Clamping to the tile first keeps the scaled values within the range of the
                    // tile's quantized boxes.
                    const float lo = dtClamp(qmin[k], tbmin[k], tbmax[k]) - tbmin[k];
                    const float hi = dtClamp(qmax[k], tbmin[k], tbmax[k]) - tbmin[k];
                    // The minimum is rounded down to even and the maximum up to odd, so the
                    // quantized box only grows: 7.6 becomes 6, and 9.2 becomes 11.
                    bmin[k] = static_cast<unsigned short>(static_cast<unsigned short>(qfac * lo) & 0xfffe);
                    bmax[k] = static_cast<unsigned short>(static_cast<unsigned short>(qfac * hi + 1) | 1);
                }
#if defined(__SSE2__)
                // The query's minimum against the leaves' maxima, their minima against its maximum.
                const auto flip = [](unsigned short v) { return static_cast<short>(v ^ 0x8000u); };
                // Lanes 0 to 2 meet the leaf's maxima and lanes 4 to 6 its minima, the layout that
                // PolygonGraph gives Leaf::lanes. The filler values can never be the greater in
                // `low` nor the smaller in `high`, so the unused lanes never fail.
                const __m128i low = _mm_setr_epi16(flip(bmin[0]), flip(bmin[1]), flip(bmin[2]), SHRT_MIN, SHRT_MIN,
                                                   SHRT_MIN, SHRT_MIN, SHRT_MIN);
                const __m128i high = _mm_setr_epi16(SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, flip(bmax[0]), flip(bmax[1]),
                                                    flip(bmax[2]), SHRT_MAX);
#endif
                const float climb = tile.header->walkableClimb;
                for (const PolygonGraph::Leaf& leaf : graph_.leaves(graph_.tileIndexOf(&tile))) {
                    // Detour's dtOverlapQuantBounds, all axes at once.
#if defined(__SSE2__)
                    const __m128i box = _mm_load_si128(reinterpret_cast<const __m128i*>(leaf.lanes));
                    // A gap on one axis sets at least one lane, so a nonzero mask means the boxes
                    // are apart.
                    const __m128i fails = _mm_or_si128(_mm_cmpgt_epi16(low, box), _mm_cmpgt_epi16(box, high));
                    if (_mm_movemask_epi8(fails) != 0) continue;
#else
                    const bool overlap = (bmin[0] <= leaf.bmax[0]) & (bmax[0] >= leaf.bmin[0]) & (bmin[1] <= leaf.bmax[1]) &
                                         (bmax[1] >= leaf.bmin[1]) & (bmin[2] <= leaf.bmax[2]) & (bmax[2] >= leaf.bmin[2]);
                    if (!overlap) continue;
#endif
                    const PolygonGraph::Polygon& p = graph_.polygon(leaf.polygon);
                    // Read from the mesh's own polygon, not from the graph's copy, so this look-up
                    // does not depend on refreshFlags.
                    const unsigned short flags = p.poly->flags;
                    if (!(flags & include) || (flags & exclude)) continue;
                    const float ox = std::max(0.0f, outside(center[0], p.bmin[0], p.bmax[0]) - margin);
                    const float oy = outside(center[1], p.bmin[1], p.bmax[1]);
                    const float oz = std::max(0.0f, outside(center[2], p.bmin[2], p.bmax[2]) - margin);
                    float bound;
                    // Clearly beside the box the centre cannot be over the polygon, so the full
                    // distance counts. Otherwise it may be over it and the climb height has to
                    // come off, or the bound could exceed the real score. With a climb of 0.5 and
                    // the centre 2 above the box, the bound is just under 1.5 squared, or 2.25.
                    if (ox > 0 || oz > 0) {
                        const float sy = std::max(0.0f, oy - margin);
                        bound = (ox * ox + sy * sy + oz * oz) * 0.999f;
                    } else {
                        const float sy = std::max(0.0f, oy - climb - margin);
                        bound = sy * sy * 0.999f;
                    }
                    candidates_.push_back({bound, rank++, leaf.polygon});
                }
            }
        }

    // Nearest bound first; the first polygon with the smallest score wins, as in Detour's
    // order. Past a bound above the best score (or equal to it, met later) nothing can win.
    for (std::size_t i = 1; i < candidates_.size(); ++i)
        for (std::size_t j = i; j > 0 && candidates_[j].bound < candidates_[j - 1].bound; --j)
            std::swap(candidates_[j], candidates_[j - 1]);
    float best = FLT_MAX;
    uint32_t bestRank = UINT32_MAX;
    for (const Candidate& c : candidates_) {
        // The sort above is stable, so equal bounds stay in rank order and stopping here loses
        // nothing. With a best score of 4 at rank 4, a candidate of bound 4 and rank 2 is still
        // measured, since it could tie and win, while one of rank 7 ends the search.
        if (c.bound > best || (c.bound == best && c.rank > bestRank)) break;
        const PolygonGraph::Polygon& p = graph_.polygon(c.polygon);
        float closest[3];
        bool over = false;
        closestPointOnPolygon(*p.tile, *p.poly, center, closest, over);
        float diff[3];
        dtVsub(diff, center, closest);
        float d;
        if (over) {
            // Over the polygon only the height beyond the climb counts. With a climb of 0.5, a gap
            // of 0.3 scores 0 and a gap of 1.5 scores 1.
            d = std::abs(diff[1]) - p.tile->header->walkableClimb;
            d = d > 0 ? d * d : 0;
        } else {
            d = dtVlenSqr(diff);
        }
        // Candidates are not visited in rank order, so a tie has to compare ranks. The FLT_MAX
        // test keeps a tie with the starting value of `best` from passing for a find.
        if (d < best || (d == best && d < FLT_MAX && c.rank < bestRank)) {
            best = d;
            bestRank = c.rank;
            ref = p.ref;
            dtVcopy(nearest, closest);
        }
    }
    // Also true when nothing was found; `ref` is then 0 and `nearest` unwritten.
    return true;
}

}  // namespace shadeon::detail
