// Meshes made by scene loads: what counts as static geometry, background and immediate loads,
// and refused settings.
#include <filesystem>
#include <fstream>

#include "NavFixture.h"
#include "TempDir.h"
#include "core/SceneDescription.h"

namespace shadeon::test {
namespace {

class NavSceneTest : public NavTest {
protected:
    // Writes scenes/NAME.json under a fresh content root.
    void writeScene(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / (name + ".json")) << text;
        world.scenes().setContentRoot(root.string());
    }
    const TempDir root{"nav"};
    // Whether the mesh was cut away around (x, 0, z), as a 2 m box standing there would.
    bool blocked(float x, float z) {
        Vec3 out;
        return nav.nearestPoint({x, 0, z}, out) && Vec3::distance(out, {x, 0, z}) > 0.9f;
    }
};

TEST_F(NavSceneTest, OnlyStaticSolidCollidersOfActiveObjectsCount) {
    const Vec3 cube{2, 2, 2};
    load(navScene({floorBox(),
                   {"Static", {-6, 1, -6}, cube},
                   {"Dynamic", {-2, 1, -6}, cube, R"(, {"type": "RigidBody"})"},
                   {"Kinematic", {2, 1, -6}, cube, R"(, {"type": "RigidBody", "fields": {"isKinematic": true}})"},
                   {"BodyOff", {6, 1, -6}, cube, R"(, {"type": "RigidBody", "enabled": false})"},
                   {"Agent", {-6, 1, 6}, cube, R"(, {"type": "NavAgent"})"}},
                  "",
                  R"({"name": "Trigger", "position": [-2, 1, 6], "components": [{"type": "BoxCollider",
                      "fields": {"size": [2, 2, 2], "isTrigger": true}}]},
                     {"name": "Off", "active": false, "position": [2, 1, 6], "components": [{"type": "BoxCollider",
                      "fields": {"size": [2, 2, 2]}}]},
                     {"name": "Carried", "position": [6, 1, 6], "components": [{"type": "RigidBody"}],
                      "children": [{"name": "Part", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]}]},
                     {"name": "Mover", "position": [6, 3, 0], "components": [{"type": "CharacterController"}]})"));
    struct Case {
        const char* name;
        Vec3 at;
        bool blocks;
    } cases[] = {
        {"static box", {-6, 0, -6}, true},       {"dynamic body", {-2, 0, -6}, false},
        {"kinematic body", {2, 0, -6}, false},   {"disabled body: static", {6, 0, -6}, true},
        {"agent's own collider", {-6, 0, 6}, false}, {"trigger", {-2, 0, 6}, false},
        {"inactive object", {2, 0, 6}, false},    {"child of a body", {6, 0, 6}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(blocked(c.at.x, c.at.z), c.blocks) << c.name;
    Vec3 out;  // the character controller (1 m above the floor) leaves the floor under it walkable
    ASSERT_TRUE(nav.nearestPoint({6, 0, 0}, out));
    EXPECT_LT(Vec3::distance(out, {6, 0, 0}), 0.2f);
}

TEST_F(NavSceneTest, WorldPosesFromParentsAndPrefabLikeNesting) {
    // A wall given as a child of a rotated, moved parent: it stands along z at x = 3.
    load(navScene({floorBox()}, "",
                  R"({"name": "Wing", "position": [3, 0, 0], "euler": [0, 90, 0], "children": [
                      {"name": "Wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider",
                       "fields": {"size": [12, 3, 0.4]}}]}]})"));
    const auto path = nav.findPath({0, 0, 0}, {6, 0, 0});
    ASSERT_GE(path.size(), 3u);
    EXPECT_GT(pathLength(path), 10);  // around the wall's end at z = +-6
}

TEST_F(NavSceneTest, ImmediateAndBackgroundLoadsBuildTheMeshBeforeTheSceneStarts) {
    const std::string scene = navScene({floorBox(), {"Wall", {-2, 1.5f, 0}, {16, 3, 0.4f}}}, "",
                                       R"({"name": "Ghost", "position": [-5, 3, -4], "components": [
                                           {"type": "NavAgent", "fields": {"speed": 5}}]})");
    writeScene("Level", scene);
    writeScene("Empty", R"({"objects": [{"name": "Nothing"}]})");

    ASSERT_TRUE(world.scenes().loadSceneNow("Level"));
    ASSERT_TRUE(nav.hasMesh());
    const int polygons = nav.mesh()->polygonCount();
    NavAgent* ghost = world.find("Ghost")->getComponent<NavAgent>();
    EXPECT_TRUE(ghost->isOnMesh());  // placed as it was enabled
    EXPECT_NEAR(ghost->transform().position().y, 0, 0.05);

    ASSERT_TRUE(world.scenes().loadSceneNow("Empty"));  // no settings: no mesh
    EXPECT_FALSE(nav.hasMesh());

    world.scenes().setStepLocked(true);
    auto load = world.scenes().loadSceneInBackground("Level");
    EXPECT_FALSE(nav.hasMesh());  // ready, but not yet active
    frames(1);
    ASSERT_TRUE(load->isDone());
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_EQ(nav.mesh()->polygonCount(), polygons);  // the same mesh, whichever thread built it
    ghost = world.find("Ghost")->getComponent<NavAgent>();
    EXPECT_TRUE(ghost->isOnMesh());
    ghost->setDestination({-5, 0, 4});
    frames(600);
    EXPECT_LT(Vec3::distance(ghost->transform().position(), {-5, 0, 4}), 0.15f);
}

TEST_F(NavSceneTest, BadSettingsRefuseTheScene) {
    struct Case {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"("cellSize": 0)", R"(scenes/T.json: object "Nav": component NavMeshSettings: field "cellSize": must be)"},
        {R"("cellHeight": 20)", R"(field "cellHeight": must be)"},
        {R"("agentHeight": -1)", R"(field "agentHeight": must be)"},
        {R"("agentRadius": -0.1)", R"(field "agentRadius": must be)"},
        {R"("agentClimb": -1)", R"(field "agentClimb": must be)"},
        {R"("agentMaxSlope": 90)", R"(field "agentMaxSlope": must be)"},
        {R"("tileSize": 8)", R"(field "tileSize": must be)"},
        {R"("cellSize": "big")", R"(field "cellSize": expected a number)"},
    };
    load(navScene({floorBox()}));
    const NavMesh* before = nav.mesh();
    for (const Case& c : cases) {
        try {
            world.scenes().activateText(navScene({floorBox()}, c.fields));
            ADD_FAILURE() << c.fields << " accepted";
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(nav.mesh(), before);  // the running scene keeps its mesh
    }
    try {
        world.scenes().activateText(navScene({floorBox()}, "",
                                             R"({"name": "Nav2", "components": [{"type": "NavMeshSettings"}]})"));
        ADD_FAILURE() << "two NavMeshSettings accepted";
    } catch (const SceneDataError& e) {
        EXPECT_NE(std::string(e.what()).find("one NavMeshSettings"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace shadeon::test
