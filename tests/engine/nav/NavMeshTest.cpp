// Meshes built from box levels, and the path and nearest-point queries on them.
#include <limits>

#include "NavFixture.h"

namespace shadeon::test {
namespace {

// A floor with a wall across its middle (along x, at z = 0) that leaves a gap at x > 6.
std::vector<Box> walledFloor() {
    return {floorBox(), {"Wall", {-2, 1.5f, 0}, {16, 3, 0.4f}}};
}

TEST_F(NavTest, PathGoesAroundAWall) {
    load(navScene(walledFloor()));
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_GT(nav.mesh()->polygonCount(), 0);

    const auto path = nav.findPath({-5, 0, -4}, {-5, 0, 4});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.front().x, -5, 0.2);
    EXPECT_NEAR(path.back().z, 4, 0.2);
    // Through the gap beyond the wall's end (x = 6), kept clear of it by the agent radius.
    bool throughGap = false;
    for (const Vec3& p : path) throughGap |= p.x > 6.2f;
    EXPECT_TRUE(throughGap);
    EXPECT_GT(pathLength(path), 2 * 11.0f);
    for (const Vec3& p : path) EXPECT_NEAR(p.y, 0, 0.2);
}

TEST_F(NavTest, WallsAndTheirSurroundingsAreNotWalkable) {
    load(navScene(walledFloor()));
    Vec3 out;
    // On top of the 3 m wall there is no room (it is 0.4 m thick) and it is no floor.
    ASSERT_TRUE(nav.nearestPoint({-2, 3, 0}, out));
    EXPECT_LT(out.y, 0.3f);
    EXPECT_GE(std::abs(out.z), 0.2f + 0.35f);  // the wall's half thickness plus about the agent radius
}

TEST_F(NavTest, NearestPointClampsOffMeshPoints) {
    load(navScene({floorBox()}));
    struct Case {
        Vec3 in, expected;
        float tolerance;
    } cases[] = {
        {{3, 8, 2}, {3, 0, 2}, 0.15f},      // in the air: lands on the floor below
        {{3, -4, 2}, {3, 0, 2}, 0.15f},     // below the floor: the floor above
        {{25, 0, 0}, {9.6f, 0, 0}, 0.3f},   // beside the floor: its edge, less the agent radius
        {{-30, 12, -30}, {-9.6f, 0, -9.6f}, 0.3f},
    };
    for (const Case& c : cases) {
        Vec3 out;
        ASSERT_TRUE(nav.nearestPoint(c.in, out));
        EXPECT_NEAR(out.x, c.expected.x, c.tolerance) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(out.y, c.expected.y, c.tolerance);
        EXPECT_NEAR(out.z, c.expected.z, c.tolerance);
    }
}

TEST_F(NavTest, UnreachableIslandEndsThePathAtTheNearestReachablePoint) {
    // An island 4 m beyond the floor's +x edge.
    load(navScene({floorBox(), {"Island", {18, -0.5f, 0}, {6, 1, 6}}}));
    Vec3 onIsland;
    ASSERT_TRUE(nav.nearestPoint({18, 0, 0}, onIsland));
    EXPECT_NEAR(onIsland.x, 18, 0.1);  // the island has its own mesh

    const auto path = nav.findPath({0, 0, 0}, {18, 0, 0});
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.back().x, 9.6f, 0.3f);
    EXPECT_NEAR(path.back().z, 0, 0.3f);
}

TEST_F(NavTest, RampJoinsTwoFloors) {
    // Ground floor (top y = 0) at z < 10, an upper floor (top y = 3) at z > 20, joined by a ramp
    // rising 3 m over z = 10 ... 20 (about 17 degrees).
    const float angle = std::atan2(3.0f, 10.0f) * 180 / 3.14159265f;
    const std::string ramp = fmt::format(
        R"({{"name": "Ramp", "position": [0, 1.5, 15], "euler": [{}, 0, 0], "components": [{{"type": "BoxCollider",
            "fields": {{"size": [4, 0.2, {}], "center": [0, -0.1, 0]}}}}]}})",
        -angle, std::sqrt(100.0f + 9.0f));
    load(navScene({{"Ground", {0, -0.5f, 0}, {10, 1, 20}}, {"Upper", {0, 2.5f, 25}, {10, 1, 10}}}, "", ramp));
    const auto path = nav.findPath({-3, 0, 0}, {-3, 3, 27});
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.back().y, 3, 0.25);
    EXPECT_NEAR(path.back().z, 27, 0.25);
    // It climbs the 4 m wide ramp: some corner lies near its foot or its top, within |x| < 2.
    bool onRamp = false;
    for (const Vec3& p : path) onRamp |= std::abs(p.x) < 2 && p.z > 9 && p.z < 21;
    EXPECT_TRUE(onRamp);

    // A slope steeper than agentMaxSlope does not join them.
    const std::string steep = fmt::format(
        R"({{"name": "Ramp", "position": [0, 1.5, 15], "euler": [{}, 0, 0], "components": [{{"type": "BoxCollider",
            "fields": {{"size": [4, 0.2, {}]}}}}]}})",
        -angle, std::sqrt(100.0f + 9.0f));
    load(navScene({{"Ground", {0, -0.5f, 0}, {10, 1, 20}}, {"Upper", {0, 2.5f, 25}, {10, 1, 10}}}, R"("agentMaxSlope": 10)",
                  steep));
    const auto blocked = nav.findPath({-3, 0, 0}, {-3, 3, 27});
    ASSERT_FALSE(blocked.empty());
    EXPECT_LT(blocked.back().y, 1);
}

TEST_F(NavTest, StairsWithinTheClimbJoinFloors) {
    // Ten 0.3 m steps with 0.5 m treads from z = 5 up to a landing 3 m high.
    std::vector<Box> boxes = {{"Ground", {0, -0.5f, 0}, {6, 1, 10}}, {"Landing", {0, 2.5f, 13}, {6, 1, 6}}};
    for (int i = 0; i < 10; ++i) {
        const float top = 0.3f * static_cast<float>(i + 1);
        boxes.push_back({"Step" + std::to_string(i), {0, top / 2, 5.25f + 0.5f * static_cast<float>(i)}, {2, top, 0.5f}});
    }
    load(navScene(boxes));
    const auto path = nav.findPath({0, 0, 0}, {0, 3, 14});
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.back().y, 3, 0.3);
    EXPECT_NEAR(path.back().z, 14, 0.3);

    load(navScene(boxes, R"("agentClimb": 0.1)"));  // steps too high to climb
    const auto blocked = nav.findPath({0, 0, 0}, {0, 3, 14});
    ASSERT_FALSE(blocked.empty());
    EXPECT_LT(blocked.back().y, 1);
}

TEST_F(NavTest, BuildFromGivenShapesAndBadSettings) {
    NavGeometry g;
    g.addBox(Mat4::identity(), {0, -0.5f, 0}, {10, 1, 10});
    g.addSphere(Mat4::translation({2, 0.5f, 2}), {}, 1);
    g.addCapsule(Mat4::translation({-2, 1, -2}), {}, 0.5f, 2, 1);
    nav.buildMesh(g);
    ASSERT_TRUE(nav.hasMesh());
    Vec3 out;
    ASSERT_TRUE(nav.nearestPoint({2, 0, 2}, out));  // under the sphere: pushed off it
    EXPECT_GT(Vec3::distance({out.x, 0, out.z}, {2, 0, 2}), 0.9f);

    const NavMesh* before = nav.mesh();
    struct Case {
        const char* what;
        NavBuildSettings s;
    };
    std::vector<Case> bad;
    auto with = [](auto change) {
        NavBuildSettings s;
        change(s);
        return s;
    };
    bad.push_back({"cellSize", with([](NavBuildSettings& s) { s.cellSize = 0; })});
    bad.push_back({"cellHeight", with([](NavBuildSettings& s) { s.cellHeight = -1; })});
    bad.push_back({"agentHeight", with([](NavBuildSettings& s) { s.agentHeight = 0; })});
    bad.push_back({"agentMaxSlope", with([](NavBuildSettings& s) { s.agentMaxSlope = 90; })});
    bad.push_back({"tileSize", with([](NavBuildSettings& s) { s.tileSize = 4; })});
    bad.push_back({"agentRadius", with([](NavBuildSettings& s) { s.agentRadius = std::nanf(""); })});
    for (const Case& c : bad) {
        try {
            nav.buildMesh(g, c.s);
            ADD_FAILURE() << c.what << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        EXPECT_EQ(nav.mesh(), before);  // the current mesh is kept
    }
    // A level too large for its tiles is refused rather than addressed wrongly, also when its
    // size overflows the grid's integers or is not finite; so is a radius whose tile border
    // would not fit a heightfield.
    struct Vast {
        const char* what;
        float side;
        float agentRadius;
        int tileSize;
    };
    const Vast vast[] = {{"too many tiles", 20000, 0.4f, 16},
                         {"cells overflow", 1e7f, 0.4f, 16},
                         {"far beyond", 1e30f, 0.4f, 128},
                         {"infinite", std::numeric_limits<float>::infinity(), 0.4f, 128},
                         {"huge radius", 10, 1e30f, 128},
                         {"wide radius", 10, 400, 128}};
    for (const Vast& v : vast) {
        NavGeometry level;
        level.addBox(Mat4::identity(), {}, {v.side, 1, v.side});
        NavBuildSettings s;
        s.tileSize = v.tileSize;
        s.agentRadius = v.agentRadius;
        EXPECT_THROW(nav.buildMesh(level, s), std::runtime_error) << v.what;
        EXPECT_EQ(nav.mesh(), before) << v.what;
    }
}

TEST_F(NavTest, NoMeshMeansEmptyQueries) {
    Vec3 out;
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(nav.nearestPoint({}, out));
    EXPECT_TRUE(nav.findPath({}, {1, 0, 1}).empty());
    load(navScene({}));  // settings but no geometry: a mesh without polygons
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_EQ(nav.mesh()->polygonCount(), 0);
    EXPECT_FALSE(nav.nearestPoint({}, out));
    EXPECT_TRUE(nav.findPath({}, {1, 0, 1}).empty());
}

}  // namespace
}  // namespace shadeon::test
