// Agents following paths: arriving, stopping distance, clamped and unreachable destinations,
// destinations set every frame, warp, stopping, and trigger volumes.
#include <cmath>

#include "NavFixture.h"
#include "core/Behaviour.h"

namespace shadeon::test {
namespace {

class Counter : public Behaviour, public VolumeListener {
public:
    int enters = 0, leaves = 0;
    void onVolumeEnter(Collider&) override { ++enters; }
    void onVolumeLeave(Collider&) override { ++leaves; }
    static void describe(ClassBuilder<Counter>& c) { c.name("NavTestCounter").base<Behaviour>(); }
};

// Sets the destination in every frame handler, as a chasing ghost does.
class Chaser : public Behaviour {
public:
    Vec3 target;
    int frames = 0;
    void onFrame() override {
        ++frames;
        getAgent().setDestination(target);
    }
    NavAgent& getAgent() { return *object().getComponent<NavAgent>(); }
    static void describe(ClassBuilder<Chaser>& c) { c.name("NavTestChaser").base<Behaviour>(); }
};

class NavAgentTest : public NavTest {
protected:
    NavAgent& agent(Vec3 at, const std::string& name = "Ghost") {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>();
    }
    // Runs frames until the agent stops having a path (or the limit); returns frames run.
    int runUntilArrived(NavAgent& a, int limit = 1200) {
        int n = 0;
        do {
            frames(1);
            ++n;
        } while (n < limit && (a.hasPath() || a.velocity().length() > 0.01f));
        return n;
    }
};

TEST_F(NavAgentTest, ReachesItsDestinationAroundAWallAndStopsWithinTheStoppingDistance) {
    for (float stopping : {0.0f, 1.5f}) {
        load(navScene({floorBox(), {"Wall", {-2, 1.5f, 0}, {16, 3, 0.4f}}}));
        NavAgent& a = agent({-5, 0, -4});
        a.stoppingDistance = stopping;
        a.setDestination({-5, 0, 4});
        frames(1);
        EXPECT_TRUE(a.hasPath());
        EXPECT_GT(a.remainingDistance(), 20);  // along the path, around the wall
        const int n = runUntilArrived(a);
        EXPECT_LT(n, 1200) << "stopping " << stopping;
        const Vec3 at = a.transform().position();
        const float off = Vec3::distance(at, {-5, 0, 4});
        EXPECT_LE(off, stopping + 0.1f) << "stopping " << stopping;
        if (stopping > 0) {
            EXPECT_GT(off, 0.5f);  // it stops short rather than walking on
        }
        EXPECT_FALSE(a.hasPath());
        EXPECT_LT(a.velocity().length(), 0.01f);
        EXPECT_GT(at.z, 0.3f);  // on the far side of the wall
        // The speed limit held: about 25 m at 3.5 m/s takes more than 7 s.
        EXPECT_GT(n, 7 * 60);
    }
}

TEST_F(NavAgentTest, TurnsTowardsItsMotionAndKeepsItsBaseOffset) {
    load(navScene({floorBox()}));
    NavAgent& a = agent({0, 0, 0});
    a.baseOffset = 1;
    a.angularSpeed = 90;
    a.warp({0, 0, 0});
    EXPECT_NEAR(a.transform().position().y, 1, 0.05);
    a.setDestination({8, 0, 0});  // +x: yaw 90
    frames(30);                   // half a second at 90 degrees a second: 45 degrees at most
    EXPECT_NEAR(a.transform().euler().y, 45, 2);
    frames(60);
    EXPECT_NEAR(a.transform().euler().y, 90, 2);
    EXPECT_NEAR(a.transform().position().y, 1, 0.05);
    EXPECT_NEAR(a.velocity().z, 0, 0.05);
    EXPECT_GT(a.velocity().x, 1);
}

TEST_F(NavAgentTest, OffMeshAndUnreachableDestinationsGoToTheNearestReachablePoint) {
    load(navScene({floorBox(), {"Island", {18, -0.5f, 0}, {6, 1, 6}}}));
    NavAgent& a = agent({0, 0, 0});
    a.setDestination({2, 9, 3});  // in the air above the floor
    EXPECT_NEAR(a.destination().y, 0, 0.15);
    EXPECT_NEAR(a.destination().x, 2, 0.15);
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, 2, 0.1);
    EXPECT_NEAR(a.transform().position().z, 3, 0.1);

    a.setDestination({18, 0, 0});  // on the island: not reachable
    frames(5);
    EXPECT_NEAR(a.destination().x, 9.6f, 0.3);
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, 9.6f, 0.3);
    EXPECT_NEAR(a.transform().position().z, 0, 0.3);
}

TEST_F(NavAgentTest, DestinationSetEveryFrameStillArrivesAndFollowsAMovingTarget) {
    // Rooms along a corridor: a search in short slices alone would run into dead ends.
    std::vector<Box> boxes = {floorBox({0, -0.5f, 0}, {40, 1, 20})};
    for (int i = 0; i < 4; ++i) {
        const float x = -15 + 10.0f * static_cast<float>(i);
        boxes.push_back({"Wall" + std::to_string(i), {x, 1.5f, i % 2 ? 2.0f : -2.0f}, {0.4f, 3, 16}});
    }
    load(navScene(boxes));
    SceneObject& o = agent({-19, 0, 0}).object();
    Chaser& chaser = o.addComponent<Chaser>();
    chaser.target = {19, 0, 0};
    int n = 0;
    NavAgent& a = *o.getComponent<NavAgent>();
    while (n < 3000 && Vec3::distance(a.transform().position(), chaser.target) > 0.2f) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 3000) << "stuck at " << a.transform().position().x << ", " << a.transform().position().z;

    // A target that moves a little each frame is followed without losing the path.
    for (int i = 0; i < 240; ++i) {
        chaser.target = {19, 0, 0.02f * static_cast<float>(i)};
        frames(1);
    }
    frames(120);
    EXPECT_LT(Vec3::distance(a.transform().position(), chaser.target), 0.3f);
}

TEST_F(NavAgentTest, StoppedAgentsHaltAndResume) {
    load(navScene({floorBox()}));
    NavAgent& a = agent({-8, 0, 0});
    a.setDestination({8, 0, 0});
    frames(60);
    a.setStopped(true);
    EXPECT_TRUE(a.isStopped());
    frames(60);
    const Vec3 halted = a.transform().position();
    frames(30);
    EXPECT_LT(Vec3::distance(a.transform().position(), halted), 0.01f);
    EXPECT_LT(a.velocity().length(), 0.01f);
    a.setStopped(false);
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, 8, 0.1);
}

TEST_F(NavAgentTest, WarpPlacesOnTheMeshAndKeepsTheDestination) {
    load(navScene({floorBox()}));
    NavAgent& a = agent({0, 0, 0});
    a.setDestination({5, 0, 5});
    frames(2);
    a.warp({-6, 4, -6});  // in the air: lands on the floor
    const Vec3 at = a.transform().position();
    EXPECT_NEAR(at.x, -6, 0.05);
    EXPECT_NEAR(at.y, 0, 0.15);
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, 5, 0.1);
    EXPECT_NEAR(a.transform().position().z, 5, 0.1);
}

TEST_F(NavAgentTest, TwoAgentsPassingKeepApart) {
    load(navScene({floorBox()}));
    NavAgent& a = agent({-6, 0, 0}, "A");
    NavAgent& b = agent({6, 0, 0}, "B");
    a.setDestination({6, 0, 0});
    b.setDestination({-6, 0, 0});
    float closest = 100;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        closest = std::min(closest, Vec3::distance(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.7f);  // radii 0.5 each: they side-step rather than pass through
    EXPECT_LT(Vec3::distance(a.transform().position(), {6, 0, 0}), 0.5f);
    EXPECT_LT(Vec3::distance(b.transform().position(), {-6, 0, 0}), 0.5f);
}

// Two storeys stacked exactly: a crowd standing upstairs right above the path must not take the
// places of the one real neighbour an agent has downstairs, or the two walk through each other.
TEST_F(NavAgentTest, AgentsPassingUnderACrowdUpstairsStillKeepApart) {
    load(navScene({floorBox(), {"Slab", {0, 2.85f, 0}, {20, 0.3f, 20}}}));
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 13; ++col)
            agent({-6.6f + 1.1f * static_cast<float>(col), 3, -4.4f + 1.1f * static_cast<float>(row)}, "Upstairs");
    NavAgent& a = agent({-6, 0, 0}, "A");
    NavAgent& b = agent({6, 0, 0}, "B");
    ASSERT_NEAR(a.transform().position().y, 0, 0.15);
    a.setDestination({6, 0, 0});
    b.setDestination({-6, 0, 0});
    float closest = 100;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const Vec3 d = a.transform().position() - b.transform().position();
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_GT(closest, 0.9f);  // radii 0.5 each: at most a little overlap
    EXPECT_LT(Vec3::distance(a.transform().position(), {6, 0, 0}), 0.5f);
    EXPECT_LT(Vec3::distance(b.transform().position(), {-6, 0, 0}), 0.5f);
}

TEST_F(NavAgentTest, AgentsColliderEntersATriggerVolume) {
    load(navScene({floorBox()}));
    SceneObject& zone = world.createObject("Zone");
    zone.transform().setPosition({0, 1, 0});
    BoxCollider& box = zone.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    box.setTrigger(true);
    Counter& counter = zone.addComponent<Counter>();

    SceneObject& ghost = world.createObject("Ghost");
    ghost.transform().setPosition({-6, 0, 0});
    SphereCollider& body = ghost.addComponent<SphereCollider>();
    body.setCenter({0, 1, 0});
    EXPECT_FALSE(body.isMovingParty());
    NavAgent& a = ghost.addComponent<NavAgent>();
    EXPECT_TRUE(body.isMovingParty());
    a.setDestination({6, 0, 0});
    runUntilArrived(a);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.leaves, 1);

    a.setEnabled(false);
    EXPECT_FALSE(body.isMovingParty());
}

TEST_F(NavAgentTest, SameDestinationEveryFrameKeepsTheArrivedAgentAtRest) {
    load(navScene({floorBox()}));
    NavAgent& a = agent({0, 0, 0});
    for (int i = 0; i < 400; ++i) {
        a.setDestination({4, 0, 0});
        frames(1);
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(a.velocity().length(), 0.01f);
    // Braking at the set acceleration carries it a few centimetres on from where it arrived.
    EXPECT_NEAR(a.remainingDistance(), 0, 0.1);
    EXPECT_NEAR(a.transform().position().x, 4, 0.1);
}

// A long narrow hall; with small tiles the way along it crosses some 25 polygons.
std::string hallScene(const char* settings) { return navScene({floorBox({0, -0.5f, 0}, {60, 1, 2})}, settings); }

TEST_F(NavAgentTest, FarDestinationSwitchedToANearPointBehindTurnsBackAndStaysThere) {
    for (const char* settings : {"", R"("tileSize": 16)"}) {
        SCOPED_TRACE(settings);
        load(hallScene(settings));
        SceneObject& o = agent({-27, 0, 0}).object();
        NavAgent& a = *o.getComponent<NavAgent>();
        a.stoppingDistance = 0.3f;
        a.setDestination({28, 0, 0});  // a far wander point
        frames(60);
        ASSERT_GT(a.velocity().x, 1);
        // Then a player 2 m behind it, set in every frame handler.
        Chaser& chaser = o.addComponent<Chaser>();
        chaser.target = a.transform().position() + Vec3{-2, 0, 0};
        float farthest = 0;
        for (int i = 0; i < 600; ++i) {
            frames(1);
            if (i == 0) {
                EXPECT_NEAR(a.destination().x, chaser.target.x, 0.05);
            }
            farthest = std::max(farthest, Vec3::distance(a.transform().position(), chaser.target));
        }
        // It brakes from full speed (about 0.8 m at 8 m/s^2), turns and stays on the player.
        EXPECT_LT(farthest, 3.2f);
        EXPECT_LE(Vec3::distance(a.transform().position(), chaser.target), 0.3f + 0.1f);
        EXPECT_FALSE(a.hasPath());
        EXPECT_NEAR(a.destination().x, chaser.target.x, 0.05);
    }
}

TEST_F(NavAgentTest, DestinationReportsTheLatestPointRightAfterASwitch) {
    // The hall with a low step up to a platform at its far end (top at y = 0.3).
    load(navScene({floorBox({0, -0.5f, 0}, {60, 1, 2}), {"Platform", {27, 0.15f, 0}, {6, 0.3f, 2}}},
                  R"("tileSize": 16)"));
    NavAgent& a = agent({-27, 0, 0});
    a.setDestination({-20, 0, 0});
    frames(30);
    struct Case {
        Vec3 to;
        float groundY;
        const char* what;
    };
    const Case cases[] = {{{23, 0, 0}, 0, "far ahead"},
                          {{23.6f, 0, 0.3f}, 0, "moved a little"},
                          {{24.4f, 0.3f, 0.3f}, 0.3f, "moved a little, up the step"},
                          {{-26, 0, 0}, 0, "far behind"},
                          {{-25.6f, 3, 0}, 0, "moved a little, in the air"},
                          {{10, 0, 0}, 0, "back ahead"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.setDestination(c.to);
        EXPECT_NEAR(a.destination().x, c.to.x, 0.05);
        EXPECT_NEAR(a.destination().y, c.groundY, 0.15);
        for (int i = 0; i < 3; ++i) {
            frames(1);
            EXPECT_NEAR(a.destination().x, c.to.x, 0.05) << "frame " << i;
            EXPECT_NEAR(a.destination().z, c.to.z, 0.05) << "frame " << i;
            EXPECT_NEAR(a.destination().y, c.groundY, 0.15) << "frame " << i;
            EXPECT_TRUE(a.hasPath());
        }
    }
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, 10, 0.1);
}

TEST_F(NavAgentTest, AgentsWithoutAMeshWaitAndJoinWhenOneArrives) {
    NavAgent& a = agent({1, 3, 1});
    a.setDestination({5, 0, 5});
    frames(10);
    EXPECT_FALSE(a.isOnMesh());
    EXPECT_EQ(a.transform().position(), Vec3(1, 3, 1));
    NavGeometry g;
    g.addBox(Mat4::identity(), {0, -0.5f, 0}, {20, 1, 20});
    nav.buildMesh(g);
    EXPECT_TRUE(a.isOnMesh());
    EXPECT_NEAR(a.transform().position().y, 0, 0.15);
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, 5, 0.1);

    // Taking the mesh away halts it; a new mesh lets it go on to a new destination.
    a.setDestination({-5, 0, -5});
    frames(30);
    ASSERT_TRUE(a.hasPath());
    nav.setMesh(nullptr);
    EXPECT_FALSE(a.isOnMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), Vec3());
    const Vec3 halted = a.transform().position();
    frames(10);
    EXPECT_EQ(a.transform().position(), halted);
    nav.buildMesh(g);
    runUntilArrived(a);
    EXPECT_NEAR(a.transform().position().x, -5, 0.1);
}

// Agents wider than the mesh is eroded cannot stand where their middle is closer to a wall than
// their radius, nor where another agent stands. Sent next to a wall, into a corner or through a
// narrow door, alone or two to nearly the same place, each must still come to the nearest point
// it can reach, halt and report arrival.
TEST_F(NavAgentTest, DestinationsByWallsInCornersAndThroughNarrowDoorsAreReached) {
    // A 20 x 20 m room split at z = 0 by a wall with a 1.2 m door at x = 4 (mesh eroded 0.4 m:
    // the door is 0.4 m wide for agents of radius 0.5).
    const std::vector<Box> room = {floorBox(),
                                   {"North", {0, 1.5f, 10.2f}, {20, 3, 0.4f}},
                                   {"East", {10.2f, 1.5f, 0}, {0.4f, 3, 20}},
                                   {"WallWest", {-3.4f, 1.5f, 0}, {13.6f, 3, 0.4f}},
                                   {"WallEast", {7.3f, 1.5f, 0}, {5.4f, 3, 0.4f}}};
    struct Trip {
        Vec3 from, to;
    };
    struct Case {
        const char* what;
        std::vector<Trip> trips;
    };
    const Case cases[] = {
        {"0.7 m from the north wall", {{{0, 0, 4}, {-2, 0, 9.3f}}}},
        {"0.7 m from the east wall", {{{0, 0, 4}, {9.3f, 0, 5}}}},
        {"in the north-east corner", {{{0, 0, 4}, {9.3f, 0, 9.3f}}}},
        {"beside the door on the far side", {{{0, 0, 5}, {4.2f, 0, -0.9f}}}},
        {"in the door", {{{-4, 0, -5}, {4, 0, 0}}}},
        {"far side of the door by its jamb", {{{-6, 0, 5}, {3.3f, 0, -0.9f}}}},
        {"two to one spot by the wall", {{{-4, 0, 4}, {-2, 0, 9.3f}}, {{0, 0, 4}, {-1.6f, 0, 9.3f}}}},
        {"two into the corner", {{{6, 0, 2}, {9.3f, 0, 9.3f}}, {{2, 0, 8}, {9.0f, 0, 9.3f}}}},
    };
    for (const Case& c : cases) {
        load(navScene(room));
        std::vector<NavAgent*> agents;
        for (const Trip& t : c.trips) {
            agents.push_back(&agent(t.from));
            agents.back()->setDestination(t.to);
        }
        int n = 0;
        auto going = [&] {
            for (NavAgent* a : agents)
                if (a->hasPath() || a->velocity().length() > 0.01f) return true;
            return false;
        };
        do {
            frames(1);
        } while (++n < 1800 && going());
        EXPECT_LT(n, 1800) << c.what << ": still going after 30 s";
        for (std::size_t k = 0; k < agents.size(); ++k) {
            const NavAgent& a = *agents[k];
            const Vec3 at = a.transform().position();
            const Vec3 to = c.trips[k].to;
            EXPECT_FALSE(a.hasPath()) << c.what << ", agent " << k;
            EXPECT_LT(a.velocity().length(), 0.01f) << c.what << ", agent " << k;
            // Alone: on the destination clamped to the mesh. With another one about: next to it.
            const float reach = agents.size() == 1 ? 0.45f : 1.5f;
            EXPECT_LT(Vec3::distance(at, to), reach) << c.what << ", agent " << k;
            if (std::abs(to.z) > 0.3f) {
                EXPECT_EQ(at.z > 0, to.z > 0) << c.what << ", agent " << k << ": on the wrong side of the wall";
            }
        }
        for (NavAgent* a : agents) world.destroyNow(a->object());
    }
}

// Two agents that meet head-on in a narrow door, from opposite sides, must not hold each other
// up there for ever: one gives way and both come through.
TEST_F(NavAgentTest, AgentsMeetingHeadOnInADoorBothGetThrough) {
    const std::vector<Box> room = {floorBox(),
                                   {"WallWest", {-3.4f, 1.5f, 0}, {13.6f, 3, 0.4f}},
                                   {"WallEast", {7.3f, 1.5f, 0}, {5.4f, 3, 0.4f}}};
    struct Case {
        const char* what;
        Vec3 fromA, fromB;
    };
    const Case cases[] = {
        {"straight at each other", {4, 0, -5}, {4, 0, 5}},
        {"slightly off the line", {3.8f, 0, -5}, {4.1f, 0, 5}},
        {"at an angle", {0, 0, -4}, {8, 0, 4}},
    };
    for (const Case& c : cases) {
        load(navScene(room));
        NavAgent& a = agent(c.fromA, "A");
        NavAgent& b = agent(c.fromB, "B");
        const Vec3 toA{c.fromA.x, 0, -c.fromA.z}, toB{c.fromB.x, 0, -c.fromB.z};
        a.setDestination(toA);
        b.setDestination(toB);
        int n = 0;
        do {
            frames(1);
        } while (++n < 1800 && (a.hasPath() || b.hasPath()));
        EXPECT_LT(Vec3::distance(a.transform().position(), toA), 0.5f) << c.what << ": A at " << a.transform().position().x << ", " << a.transform().position().z;
        EXPECT_LT(Vec3::distance(b.transform().position(), toB), 0.5f) << c.what << ": B at " << b.transform().position().x << ", " << b.transform().position().z;
        world.destroyNow(a.object());
        world.destroyNow(b.object());
    }
}

}  // namespace
}  // namespace shadeon::test
