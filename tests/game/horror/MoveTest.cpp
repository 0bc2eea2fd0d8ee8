// Move: the waypoint tour, a single waypoint, and lists that do not match.
#include "FxFixture.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "core/World.h"
#include "horror/Move.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

class MoveTest : public FxTest {
protected:
    Move& mover(std::vector<Vec3> points, std::vector<Vec3> orients, float accuracy = 0.01f) {
        Move& m = make<Move>("Mover");
        m.points = std::move(points);
        m.orients = std::move(orients);
        m.accuracy = accuracy;
        return m;
    }
    // Frames until the waypoint index changes (at most `limit`).
    int framesToNext(Move& m, int limit = 2000) {
        const int start = m.waypoint();
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (m.waypoint() != start) return i;
        }
        return -1;
    }
};

TEST_F(MoveTest, ToursThePointsByOnePercentPerFrameAndStartsAgain) {
    Move& m = mover({{0, 0, 10}, {10, 0, 10}, {0, 0, 0}}, {{0, 90, 0}, {0, 180, 0}, {0, 0, 0}});
    frames(1);
    EXPECT_NEAR(m.transform().position().z, 0.1f, 1e-5f);  // 1 % of the 10 m
    // 10 m down to below 0.1 m (a squared distance below 0.01) takes 459 steps; the index moves
    // in the frame after.
    const int first = framesToNext(m);
    EXPECT_GE(first, 458);
    EXPECT_LE(first, 460);
    EXPECT_EQ(m.waypoint(), 1);
    EXPECT_NEAR(m.transform().euler().y, 90, 0.5f);  // turned most of the way
    framesToNext(m);
    EXPECT_EQ(m.waypoint(), 2);
    framesToNext(m);
    EXPECT_EQ(m.waypoint(), 0) << "after the last point, the first again";
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

TEST_F(MoveTest, ASingleWaypointIsTargetedAgainOnEveryArrival) {
    Move& m = mover({{2, 0, 0}}, {{0, 45, 0}}, 0.5f);
    frames(400);
    EXPECT_EQ(m.waypoint(), 0);
    EXPECT_LT((m.transform().position() - Vec3{2, 0, 0}).lengthSquared(), 0.5f);
}

TEST_F(MoveTest, ListsThatDoNotMatchAreRefusedAndTheMoverStops) {
    struct Case {
        const char* what;
        std::vector<Vec3> points, orients;
    };
    const Case cases[] = {
        {"fewer orientations than points", {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}}, {{0, 0, 0}, {0, 90, 0}}},
        {"no orientations", {{0, 0, 5}}, {}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.log().clear();
        Move& m = mover(c.points, c.orients);
        m.transform().setPosition({1, 2, 3});
        frames(600);
        EXPECT_EQ(m.transform().position(), (Vec3{1, 2, 3})) << "stopped";
        EXPECT_TRUE(world.log().contains("Move on 'Mover'", shadeon::LogLevel::Error));
        EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 1u) << "logged once";
        world.destroyNow(m.object());
    }

    // Orientations taken away while touring: the mover stops at its next frame.
    Move& m = mover({{0, 0, 10}, {10, 0, 0}}, {{0, 0, 0}, {0, 0, 0}});
    world.log().clear();
    frames(10);
    m.orients.pop_back();
    frames(1);
    const Vec3 at = m.transform().position();
    frames(1000);
    EXPECT_EQ(m.transform().position(), at);
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace horrortest
