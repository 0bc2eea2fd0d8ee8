// Doorways: door leaves stay out of the static geometry, and the opening each fills becomes a
// doorway that is passable only while its leaf stands clear of it. The level: a 12 x 8 m floor
// split at x = 0 by a wall with a 1.2 m opening (z -0.6 ... 0.6), a leaf hinged at its south
// jamb, and a ghost to the west.
#include <cmath>
#include <string>

#include "NavFixture.h"

namespace shadeon::test {
namespace {

// Stands in for the game's door scripts: a component whose class is a door-leaf class.
class TestDoorLeaf final : public Component {
public:
    static void describe(ClassBuilder<TestDoorLeaf>& c) { c.name("TestDoorLeaf"); }
};

class NavDoorwayTest : public NavTest {
protected:
    NavDoorwayTest() {
        registerClass<TestDoorLeaf>();
        registerDoorLeafClass(classInfoOf<TestDoorLeaf>());
        load(navScene({floorBox({0, -0.5f, 0}, {12, 1, 8}), {"WallSouth", {0, 1.25f, -2.35f}, {0.2f, 2.5f, 3.5f}},
                       {"WallNorth", {0, 1.25f, 2.35f}, {0.2f, 2.5f, 3.5f}}},
                      "", R"({"name": "Leaf", "position": [0, 0, -0.6], "components": [
                                {"type": "BoxCollider", "fields": {"size": [0.08, 2.3, 1.2], "center": [0, 1.15, 0.6]}},
                                {"type": "TestDoorLeaf"}]},
                             {"name": "Ghost", "position": [-4, 0, 0], "components": [{"type": "NavAgent",
                                "fields": {"speed": 1.5, "radius": 0.35, "stoppingDistance": 0.3}}]})"));
        leaf = world.find("Leaf");
        ghost = world.find("Ghost")->getComponent<NavAgent>();
    }
    // Turns the leaf about its hinge. [Unit: degrees]
    void swing(float yaw) {
        leaf->transform().setEuler({0, yaw, 0});
        frames(1);
    }
    // Whether a path from the west half reaches the east half.
    bool passable() const {
        const std::vector<Vec3> path = nav.findPath({-4, 0, 0}, {4, 0, 0});
        return !path.empty() && Vec3::distance(path.back(), {4, 0, 0}) < 0.1f;
    }
    // Frames of walking; returns the least x the ghost reached (`west` false: the greatest).
    float walk(int n, bool west = false) {
        float extreme = ghost->transform().position().x;
        for (int i = 0; i < n; ++i) {
            frames(1);
            const float x = ghost->transform().position().x;
            extreme = west ? std::min(extreme, x) : std::max(extreme, x);
        }
        return extreme;
    }

    SceneObject* leaf = nullptr;
    NavAgent* ghost = nullptr;
};

TEST_F(NavDoorwayTest, TheLeafIsNoWallAndItsPoseDecidesWhetherTheDoorwayIsClosed) {
    ASSERT_EQ(nav.doorwayCount(), 1);
    EXPECT_TRUE(nav.doorwayFollowsLeaf(0));
    EXPECT_GT(nav.mesh()->doorwayPolygonCount(0), 0);
    struct Case {
        const char* what;
        float yaw;
        Vec3 offset;
        bool open;
    } cases[] = {
        {"as built", 0, {}, false},
        {"ajar by 30 degrees: no room for an agent", 30, {}, false},
        {"open by 60 degrees", 60, {}, true},
        {"wide open", 90, {}, true},
        {"wide open the other way", -90, {}, true},
        {"shut again", 0, {}, false},
        {"slid along the wall, out of the opening", 0, {0, 0, -1.3f}, true},
        {"lifted over an agent's head", 0, {0, 2.4f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaf->transform().setPosition(Vec3{0, 0, -0.6f} + c.offset);
        swing(c.yaw);
        EXPECT_EQ(nav.doorwayOpen(0), c.open);
        EXPECT_EQ(passable(), c.open);
        Vec3 at;
        ASSERT_TRUE(nav.nearestPoint({0, 0, 0}, at));  // the leaf's own ground, as it was built
        EXPECT_EQ(Vec3::distance(at, {0, 0, 0}) < 0.05f, c.open);
    }
}

TEST_F(NavDoorwayTest, ALeafThatIsGoneOrSwitchedOffLeavesItsDoorwayOpen) {
    ASSERT_FALSE(nav.doorwayOpen(0));
    leaf->setActive(false);
    frames(1);
    EXPECT_TRUE(nav.doorwayOpen(0));
    leaf->setActive(true);
    frames(1);
    EXPECT_FALSE(nav.doorwayOpen(0));
    world.destroyNow(*leaf);
    frames(1);
    EXPECT_TRUE(nav.doorwayOpen(0));
    EXPECT_TRUE(passable());
}

TEST_F(NavDoorwayTest, AnAgentInTheDoorwayWhenItClosesIsPutOnPassableGroundOnItsOwnSide) {
    for (const float x : {-0.15f, 0.15f}) {
        SCOPED_TRACE(x < 0 ? "west of the middle" : "east of the middle");
        swing(90);
        ghost->warp({x, 0, 0});
        frames(1);
        swing(0);
        frames(2);
        const float at = ghost->transform().position().x;
        EXPECT_GT(std::abs(at), 0.4f);  // off the doorway's ground
        EXPECT_EQ(at > 0, x > 0);
        // It cannot come back through.
        ghost->setDestination({-x * 20, 0, 0});
        const float reached = walk(300, x > 0);
        EXPECT_EQ(reached > 0, x > 0);
        EXPECT_GT(std::abs(reached), 0.3f);
        ghost->setStopped(true);
        ghost->setStopped(false);
    }
}

TEST_F(NavDoorwayTest, APathThroughADoorwayThatClosesTurnsAwayAndOpeningItAgainLetsTheAgentOn) {
    swing(90);
    ghost->setDestination({4, 0, 0});  // once: the agent has to notice the changes itself
    walk(60);
    const float before = ghost->transform().position().x;
    ASSERT_LT(before, -1);  // on its way, the doorway ahead
    swing(0);
    EXPECT_LT(walk(360), -0.3f);
    swing(90);
    int frame = 0;
    while (frame < 360 && Vec3::distance(ghost->transform().position(), {4, 0, 0}) > 0.5f) {
        frames(1);
        ++frame;
    }
    EXPECT_LT(frame, 300);  // through within a few seconds of the door opening
}

TEST_F(NavDoorwayTest, AMeshBuiltWithoutASceneHasItsDoorwaysSetByHand) {
    NavGeometry g;
    g.addBox(Mat4::identity(), {0, -0.5f, 0}, {12, 1, 8});
    g.addBox(Mat4::identity(), {0, 1.25f, -2.35f}, {0.2f, 2.5f, 3.5f});
    g.addBox(Mat4::identity(), {0, 1.25f, 2.35f}, {0.2f, 2.5f, 3.5f});
    const int door = g.addDoorLeaf("Leaf", Mat4::translation({0, 0, -0.6f}));
    g.addDoorLeafBox(door, Mat4::identity(), {0, 1.15f, 0.6f}, {0.08f, 2.3f, 1.2f});
    nav.buildMesh(g);
    ASSERT_EQ(nav.doorwayCount(), 1);
    EXPECT_FALSE(nav.doorwayFollowsLeaf(0));
    EXPECT_FALSE(nav.doorwayOpen(0));
    EXPECT_FALSE(passable());
    nav.setDoorwayOpen(0, true);
    EXPECT_TRUE(passable());
    nav.setDoorwayOpen(0, false);
    EXPECT_FALSE(passable());
}

}  // namespace
}  // namespace shadeon::test
