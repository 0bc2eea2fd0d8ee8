// Our voxel passes (triangles to spans, the span filters, the walkable space, its erosion and
// its distances to edges)
// against Recast's own functions on the same grids: every span, link and area must be the same,
// since the tiles built from them are cached and the agents' paths follow them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <recastnavigation/Recast.h>

#include "math/Mat4.h"
#include "math/Quat.h"
#include "nav/NavGeometry.h"
#include "nav/detail/SpanColumns.h"
#include "nav/detail/TriangleVoxeliser.h"
#include "nav/detail/WalkableSpaceBuild.h"

namespace shadeon::test {
namespace {

using detail::SpanColumns;

// One scene and the grid laid over it. bmin, bmax, cs and ch are in the geometry's own units,
// while clearance, climb and radius are whole cells: clearance and climb count cells of height ch,
// radius counts cells of width cs. Both implementations take the same integers, so rounding
// happens once, in gridOver.
struct Case {
    std::string name;
    NavGeometry geometry;
    float bmin[3], bmax[3];
    float cs, ch;
    int clearance, climb, radius;
};

// Yaw comes before tilt here, but Quat::euler takes the tilt first, so the two swap places in the
// call.
Mat4 placed(Vec3 at, float yawDeg, float tiltDeg = 0) {
    return Mat4::translation(at) * Mat4::rotation(Quat::euler(tiltDeg, yawDeg, 0));
}

// A grid that cuts through the geometry on every side, as a tile with its border does.
Case gridOver(std::string name, NavGeometry g, float x0, float z0, float side, float cs, float ch, int radius) {
    // The grid is square in plan and runs from -2.05 to 8 in height. The two zeros are clearance
    // and climb, filled in below once ch is known.
    Case c{std::move(name), std::move(g), {x0, -2.05f, z0}, {x0 + side, 8, z0 + side}, cs, ch, 0, 0, radius};
    // Headroom rounds up and the step below rounds down, so neither limit gets laxer than the
    // metres given. With ch 0.1 they come to 18 and 4 cells, with ch 0.2 to 9 and 2.
    c.clearance = static_cast<int>(std::ceil(1.8f / ch));
    c.climb = static_cast<int>(std::floor(0.4f / ch));
    return c;
}

// Each scene stresses a different part of the passes. The generators have fixed seeds, so a
// failing scene comes back on the next run of the same build.
std::vector<Case> cases() {
    std::vector<Case> out;
    {
        // Rooms: floor slabs, walls, a low table, a ceiling with a gap, stairs, a ramp.
        NavGeometry g;
        g.addBox(Mat4::translation({0, -0.25f, 0}), {}, {30, 0.5f, 30});
        g.addBox(Mat4::translation({0, 1.5f, 2}), {}, {12, 3, 0.3f});
        g.addBox(Mat4::translation({3, 0.35f, -3}), {}, {1.2f, 0.7f, 0.8f});
        g.addBox(Mat4::translation({-4, 3.1f, -2}), {}, {8, 0.2f, 6});
        // Each step rises 0.2, two cells of 0.1, which is within the climb of four, so
        // neighbouring steps can link.
        for (int s = 0; s < 8; ++s) g.addBox(Mat4::translation({6, 0.1f + 0.2f * s, -6 + 0.3f * s}), {}, {2, 0.2f, 0.3f});
        g.addBox(placed({-6, 0.6f, 5}, 0, 20), {}, {3, 0.2f, 6});
        out.push_back(gridOver("rooms", std::move(g), -7.3f, -8.1f, 16.4f, 0.15f, 0.1f, 3));
    }
    {
        // Boxes at random places and turns, with spheres and capsules, over a floor.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-10, 10), yaw(0, 360), size(0.3f, 3);
        NavGeometry g;
        g.addBox(Mat4::translation({0, -0.5f, 0}), {}, {40, 1, 40});
        // Every fifth box is also tilted by 30 degrees, which gives sloping faces still under the
        // 45 degree walkable limit.
        for (int i = 0; i < 60; ++i)
            g.addBox(placed({u(rng), size(rng) * 0.5f - 0.2f, u(rng)}, yaw(rng), i % 5 == 0 ? 30.0f : 0.0f), {},
                     {size(rng), size(rng), size(rng)});
        g.addSphere(Mat4::translation({2, 0.5f, 2}), {}, 1.2f);
        g.addCapsule(Mat4::translation({-3, 0.3f, 4}), {}, 0.4f, 3, 0);
        out.push_back(gridOver("scatter", std::move(g), -9.7f, -6.2f, 15.3f, 0.3f, 0.2f, 2));
    }
    {
        // Triangles running off the grid on all sides, at steep and shallow slopes.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-12, 12), y(-1, 4);
        NavGeometry g;
        // Corners reach 12 from the origin while the grid ends at 5, so many triangles need
        // clipping. Their winding is random too, so some face down and are not marked walkable.
        for (int i = 0; i < 120; ++i) g.addTriangle({u(rng), y(rng), u(rng)}, {u(rng), y(rng), u(rng)}, {u(rng), y(rng), u(rng)});
        out.push_back(gridOver("triangles", std::move(g), -5, -5, 10, 0.2f, 0.1f, 2));
    }
    {
        // Level triangles, wide and thin, half of their corners on the grid's cell lines exactly.
        std::mt19937 rng(23);
        std::uniform_real_distribution<float> u(-7, 7), y(-0.5f, 3);
        std::uniform_int_distribution<int> line(-10, 60);
        const auto corner = [&](int i) { return i % 2 ? u(rng) : -5 + static_cast<float>(line(rng)) * 0.2f; };
        NavGeometry g;
        for (int i = 0; i < 150; ++i) {
            const float h = y(rng);
            g.addTriangle({corner(i), h, corner(i + 1)}, {corner(i + 1), h, corner(i)}, {corner(i), h, corner(i)});
        }
        out.push_back(gridOver("level", std::move(g), -5, -5, 10, 0.2f, 0.1f, 2));
    }
    return out;
}

// Runs Recast's own passes up to the compact field, which the caller must free. It also hands back
// hf and the triangle areas; the test feeds those same areas to our voxeliser, so the slope
// marking is shared, not compared.
rcCompactHeightfield* recastField(const Case& c, rcHeightfield& hf, std::vector<unsigned char>& areas) {
    rcContext ctx(false);
    const NavGeometry& g = c.geometry;
    // Rounded to the nearest cell, as the side need not be a whole number of them: 16.4 over 0.15
    // is 109.3, giving 109.
    const int side = static_cast<int>(std::lround((c.bmax[0] - c.bmin[0]) / c.cs));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(rcCreateHeightfield(&ctx, hf, side, side, c.bmin, c.bmax, c.cs, c.ch));
    const int nt = static_cast<int>(g.triangleCount());
    // Cleared first, since rcMarkWalkableTriangles writes only the triangles that are walkable and
    // leaves the rest as they were.
    areas.assign(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, 45, g.vertices().data(), static_cast<int>(g.vertices().size() / 3), g.triangles().data(), nt,
                            areas.data());
    EXPECT_TRUE(rcRasterizeTriangles(&ctx, g.vertices().data(), static_cast<int>(g.vertices().size() / 3), g.triangles().data(),
                                     areas.data(), nt, hf, c.climb));
    // The order matters: this filter can make spans walkable again, so it has to run before the
    // two that take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, c.climb, hf);
    rcFilterLedgeSpans(&ctx, c.clearance, c.climb, hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.clearance, hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    EXPECT_TRUE(rcBuildCompactHeightfield(&ctx, c.clearance, c.climb, hf, *chf));
    return chf;
}

TEST(VoxelPassesTest, SpansLinksAreasAndDistancesAreRecasts) {
#if defined(__aarch64__)
    GTEST_SKIP() << "Debian's arm64 Recast rounds with fused multiply-adds, this build without";
#endif
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        rcHeightfield* hf = rcAllocHeightfield();
        std::vector<unsigned char> areas;
        rcCompactHeightfield* expected = recastField(c, *hf, areas);

        const detail::VoxelGrid grid{{c.bmin[0], c.bmin[1], c.bmin[2]}, {c.bmax[0], c.bmax[1], c.bmax[2]}, c.cs, c.ch};
        SpanColumns columns;
        columns.reset(hf->width, hf->height);
        detail::voxeliseTriangles(c.geometry.vertices().data(), c.geometry.triangles().data(), areas.data(),
                                  static_cast<int>(c.geometry.triangleCount()), grid, c.climb, columns);
        columns.seal();
        columns.keepLowObstaclesWalkable(c.climb);
        // One call covers Recast's last two filters, so the spans can only be compared after both.
        columns.dropLedgesAndLowCeilings(c.clearance, c.climb);

        // The filtered spans, column by column.
        int walkable = 0, spans = 0;
        for (int col = 0; col < hf->width * hf->height; ++col) {
            const SpanColumns::Span* s = columns.columnBegin(col);
            // Recast's linked list and our contiguous spans are walked in step. The check against
            // columnEnd stops us reading past a column with too few spans, and the one after the
            // loop catches a column with too many.
            for (const rcSpan* r = hf->spans[col]; r; r = r->next, ++s, ++spans) {
                ASSERT_NE(s, columns.columnEnd(col)) << "column " << col;
                ASSERT_EQ(s->smin, r->smin) << "column " << col;
                ASSERT_EQ(s->smax, r->smax) << "column " << col;
                ASSERT_EQ(s->area, r->area) << "column " << col;
                walkable += r->area != 0;
            }
            ASSERT_EQ(s, columns.columnEnd(col)) << "column " << col;
        }
        // Guards against an empty comparison: the scene must hold plenty of both walkable and
        // unwalkable spans.
        EXPECT_GT(walkable, 100);
        EXPECT_GT(spans - walkable, 100);

        rcCompactHeightfield* ours = rcAllocCompactHeightfield();
        ASSERT_TRUE(detail::buildWalkableSpace(columns, grid, c.clearance, c.climb, *ours));
        // An ASSERT that fails in here leaves only the lambda; the test itself carries on.
        const auto sameField = [&](const char* stage) {
            SCOPED_TRACE(stage);
            ASSERT_EQ(ours->spanCount, expected->spanCount);
            for (int col = 0; col < ours->width * ours->height; ++col) {
                ASSERT_EQ(ours->cells[col].index, expected->cells[col].index) << "column " << col;
                ASSERT_EQ(ours->cells[col].count, expected->cells[col].count) << "column " << col;
            }
            for (int i = 0; i < ours->spanCount; ++i) {
                ASSERT_EQ(ours->spans[i].y, expected->spans[i].y) << "span " << i;
                ASSERT_EQ(ours->spans[i].h, expected->spans[i].h) << "span " << i;
                // con packs the links to all four neighbours, so one comparison covers them all.
                ASSERT_EQ(ours->spans[i].con, expected->spans[i].con) << "span " << i;
                ASSERT_EQ(ours->areas[i], expected->areas[i]) << "span " << i;
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(ours->bmin[a], expected->bmin[a]);
                EXPECT_EQ(ours->bmax[a], expected->bmax[a]);
            }
        };
        // Compared before erosion, which changes the areas in place.
        sameField("walkable space");

        rcContext ctx(false);
        ASSERT_TRUE(rcErodeWalkableArea(&ctx, c.radius, *expected));
        ASSERT_TRUE(detail::erodeWalkableSpace(c.radius, *ours));
        int kept = 0;
        for (int i = 0; i < ours->spanCount; ++i) kept += ours->areas[i] != 0;
        EXPECT_GT(kept, 50);
        sameField("eroded");

        ASSERT_TRUE(rcBuildDistanceField(&ctx, *expected));
        ASSERT_TRUE(detail::buildEdgeDistances(*ours));
        EXPECT_EQ(ours->maxDistance, expected->maxDistance);
        // Recast counts 2 for a straight step and 3 for a diagonal one, so a maximum above 6 means
        // open floor more than three cells from an edge.
        EXPECT_GT(ours->maxDistance, 6);
        for (int i = 0; i < ours->spanCount; ++i) ASSERT_EQ(ours->dist[i], expected->dist[i]) << "span " << i;

        rcFreeCompactHeightfield(ours);
        rcFreeCompactHeightfield(expected);
        rcFreeHeightField(hf);
    }
}

}  // namespace
}  // namespace shadeon::test
