// The mesh's own path queries against Detour's: the search against findPath (the same polygons,
// start to end, for paths across tile edges, round obstacles, through open doorways and short of
// shut ones, and between unconnected parts), the nearest-polygon look-up against findNearestPoly
// and the corner pass against findStraightPath (the same answers to the bit).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <recastnavigation/DetourNode.h>

#include "math/Mat4.h"
#include "nav/NavMesh.h"
#include "nav/detail/NavMeshData.h"
#include "nav/detail/NearestPolygon.h"
#include "nav/detail/PolygonSearch.h"
#include "nav/detail/StraightPath.h"

namespace shadeon::test {
namespace {

// A 40 x 40 m floor in small tiles, pillars, a wall with a door across it, and a raised island.
NavGeometry level() {
    NavGeometry g;
    g.addBox(Mat4::identity(), {0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 12; ++i)
        g.addBox(Mat4::translation({-15.0f + 2.7f * i, 1, -8.0f + (i % 4) * 4.5f}), {}, {1.2f, 2, 0.7f + (i % 3) * 0.6f});
    g.addBox(Mat4::identity(), {-10.6f, 1.5f, 8}, {18.8f, 3, 0.4f});
    g.addBox(Mat4::identity(), {10.6f, 1.5f, 8}, {18.8f, 3, 0.4f});
    const int leaf = g.addDoorLeaf("Door", Mat4::translation({0, 1, 8}));
    g.addDoorLeafBox(leaf, Mat4::identity(), {}, {1.2f, 2, 0.1f});
    g.addBox(Mat4::identity(), {14, 2, -14}, {6, 4, 6});  // its top is not reached from the floor
    return g;
}

// The level's mesh in small tiles, so that paths and look-ups cross tile edges. Detour on arm64
// rounds with fused multiply-adds, this build without (and so, of two paths of nearly equal
// cost, may pick the other), so its answers are only compared on x86.
class PolygonSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__aarch64__)
        GTEST_SKIP() << "Debian's arm64 Detour rounds with fused multiply-adds, this build without";
#endif
        NavBuildSettings settings;
        settings.tileSize = 48;
        mesh_ = NavMesh::build(level(), settings);
    }
    detail::NavMeshData& data() { return mesh_->data(); }

private:
    std::shared_ptr<NavMesh> mesh_;
};

// Points on the floor every dx by dz metres, and one on the island.
std::vector<Vec3> floorPoints(float dx, float dz) {
    std::vector<Vec3> points;
    for (float x = -19; x <= 19; x += dx)
        for (float z = -19; z <= 19; z += dz) points.push_back({x, 0, z});
    points.push_back({14, 4, -14});  // on the island
    return points;
}

TEST_F(PolygonSearchTest, FindsTheSamePolygonsAsDetour) {
    detail::NavMeshData& d = data();
    detail::PolygonSearch search(d.graph());  // made before the doorways change flags
    const std::vector<Vec3> points = floorPoints(3.1f, 2.9f);
    int compared = 0, partial = 0;
    for (bool doorOpen : {false, true}) {
        for (std::size_t doorway = 0; doorway < d.doorways.size(); ++doorway) d.setDoorwayOpen(doorway, doorOpen);
        for (std::size_t a = 0; a < points.size(); a += 3)
            for (std::size_t b = 1; b < points.size(); b += 5) {
                dtPolyRef from = 0, to = 0;
                Vec3 start, end;
                ASSERT_TRUE(d.nearest(points[a], from, start));
                ASSERT_TRUE(d.nearest(points[b], to, end));
                const float* s = &start.x;
                const float* e = &end.x;
                dtPolyRef ours[256], theirs[256];
                int ourCount = 0, theirCount = 0;
                ASSERT_TRUE(search.findPath(from, to, s, e, d.filter, d.query->getNodePool()->getMaxNodes(), ours, ourCount, 256));
                d.query->findPath(from, to, s, e, &d.filter, theirs, &theirCount, 256);
                ASSERT_EQ(std::vector<dtPolyRef>(ours, ours + ourCount), std::vector<dtPolyRef>(theirs, theirs + theirCount))
                    << "from " << points[a].x << ", " << points[a].z << " to " << points[b].x << ", " << points[b].z
                    << (doorOpen ? " (door open)" : " (door shut)");
                ++compared;
                partial += theirCount > 0 && theirs[theirCount - 1] != to;
            }
    }
    EXPECT_GT(compared, 500);
    EXPECT_GT(partial, 10);  // some searches end short: at the shut door, and the island
}

bool sameBits(const float* a, const float* b, int n) { return std::memcmp(a, b, sizeof(float) * static_cast<std::size_t>(n)) == 0; }

// Points on the floor, in the air, under it, inside pillars and walls, on and beside the island,
// and off the mesh.
std::vector<Vec3> probePoints() {
    std::vector<Vec3> points;
    for (float x = -23; x <= 23; x += 2.3f)
        for (float z = -23; z <= 23; z += 1.9f)
            for (float y : {-1.5f, 0.05f, 0.6f, 2.5f, 4.2f, 9.0f}) points.push_back({x, y, z + 0.1f * y});
    return points;
}

TEST_F(PolygonSearchTest, NearestPolygonAndPointAreDetours) {
    detail::NavMeshData& d = data();
    detail::NearestPolygon nearest(d.graph());
    const float extents[][3] = {{1, 4, 1}, {0.3f, 0.5f, 0.3f}, {4, 16, 4}, {16, 32, 16}, {60, 60, 60}};
    int found = 0, over = 0;
    for (bool doorOpen : {false, true}) {
        for (std::size_t doorway = 0; doorway < d.doorways.size(); ++doorway) d.setDoorwayOpen(doorway, doorOpen);
        for (const Vec3& p : probePoints())
            for (const auto& e : extents) {
                dtPolyRef ours = 0, theirs = 0;
                float ourPoint[3] = {}, theirPoint[3] = {};
                ASSERT_TRUE(nearest.find(&p.x, e, d.filter, ours, ourPoint));
                d.query->findNearestPoly(&p.x, e, &d.filter, &theirs, theirPoint);
                ASSERT_EQ(ours, theirs) << "at " << p.x << ", " << p.y << ", " << p.z << " within " << e[0];
                if (!theirs) continue;
                ASSERT_TRUE(sameBits(ourPoint, theirPoint, 3)) << "at " << p.x << ", " << p.y << ", " << p.z;
                ++found;
                over += ourPoint[0] == p.x && ourPoint[2] == p.z;
            }
    }
    EXPECT_GT(found, 10000);
    EXPECT_GT(over, 3000);  // many right over a polygon, many beside every polygon
    EXPECT_GT(found - over, 3000);
}

TEST_F(PolygonSearchTest, CornersAreDetours) {
    detail::NavMeshData& d = data();
    detail::PolygonSearch search(d.graph());
    detail::StraightPath corners(d.graph());
    const std::vector<Vec3> points = floorPoints(2.3f, 3.7f);
    int compared = 0, bends = 0;
    for (bool doorOpen : {false, true}) {
        for (std::size_t doorway = 0; doorway < d.doorways.size(); ++doorway) d.setDoorwayOpen(doorway, doorOpen);
        for (std::size_t a = 0; a < points.size(); a += 2)
            for (std::size_t b = 1; b < points.size(); b += 3) {
                dtPolyRef from = 0, to = 0;
                Vec3 start, end;
                ASSERT_TRUE(d.nearest(points[a], from, start));
                ASSERT_TRUE(d.nearest(points[b], to, end));
                dtPolyRef path[256];
                int count = 0;
                ASSERT_TRUE(search.findPath(from, to, &start.x, &end.x, d.filter, 4096, path, count, 256));
                // The ends as given (off the first and last polygons too), and buffers that fill.
                const Vec3 given = points[b] + Vec3{0.7f, 0.3f, -0.4f};
                for (int max : {64, 3, 1}) {
                    float ours[64 * 3], theirs[64 * 3];
                    int ourCount = -1, theirCount = -1;
                    ASSERT_TRUE(corners.find(&start.x, &given.x, path, count, ours, ourCount, max));
                    d.query->findStraightPath(&start.x, &given.x, path, count, theirs, nullptr, nullptr, &theirCount, max);
                    ASSERT_EQ(ourCount, theirCount) << "from " << points[a].x << ", " << points[a].z << " to " << given.x
                                                    << ", " << given.z << " in " << max;
                    ASSERT_TRUE(sameBits(ours, theirs, 3 * ourCount));
                    ++compared;
                    bends += max == 64 && ourCount > 2;
                }
            }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(bends, 50);
}

TEST_F(PolygonSearchTest, ClosestPointOnEveryPolygonIsDetours) {
    detail::NavMeshData& d = data();
    const detail::PolygonGraph& graph = d.graph();
    const std::vector<Vec3> points = probePoints();
    for (int i = 0; i < graph.size(); ++i) {
        const detail::PolygonGraph::Polygon& p = graph.polygon(static_cast<uint32_t>(i));
        for (std::size_t k = static_cast<std::size_t>(i) % 7; k < points.size(); k += 7) {
            float ours[3], theirs[3];
            bool ourOver = false, theirOver = false;
            detail::closestPointOnPolygon(*p.tile, *p.poly, &points[k].x, ours, ourOver);
            d.query->closestPointOnPoly(p.ref, &points[k].x, theirs, &theirOver);
            ASSERT_EQ(ourOver, theirOver);
            ASSERT_TRUE(sameBits(ours, theirs, 3)) << "polygon " << i << " at " << points[k].x << ", " << points[k].z;
        }
    }
}

}  // namespace
}  // namespace shadeon::test
