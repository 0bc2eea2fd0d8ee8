// The mesh's own path search against Detour's findPath: the same polygons, start to end, for
// paths across tile edges, round obstacles, through open doorways and short of shut ones, and
// between unconnected parts.
#include <gtest/gtest.h>

#include <vector>

#include <recastnavigation/DetourNode.h>

#include "math/Mat4.h"
#include "nav/NavMesh.h"
#include "nav/detail/NavMeshData.h"
#include "nav/detail/PolygonSearch.h"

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

TEST(PolygonSearchTest, FindsTheSamePolygonsAsDetour) {
    NavBuildSettings settings;
    settings.tileSize = 48;
    const auto mesh = NavMesh::build(level(), settings);
    detail::NavMeshData& d = mesh->data();
    detail::PolygonSearch search(d.graph());  // made before the doorways change flags
    std::vector<Vec3> points;
    for (float x = -19; x <= 19; x += 3.1f)
        for (float z = -19; z <= 19; z += 2.9f) points.push_back({x, 0, z});
    points.push_back({14, 4, -14});  // on the island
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

}  // namespace
}  // namespace shadeon::test
