// Doors and the ghosts' navigation: a doorway follows its door, on the fixture scene
// tests/scenes/scenes/DoorwayNav.json (a wall with a doorway and a door between a ghost and its
// target), loaded at once and in the background.
#include <algorithm>

#include "DoorFixture.h"
#include "core/SceneLoad.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "doors/DoorClasses.h"
#include "nav/Nav.h"
#include "physics/Physics.h"

using namespace shadeon::game;

namespace doortest {
namespace {

class DoorwayNavTest : public DoorWorldTest {
protected:
    void SetUp() override {
        DoorWorldTest::SetUp();
        shadeon::registerPhysicsClasses();
        shadeon::registerNavClasses();
        registerDoorClasses();
        world.scenes().setContentRoot(std::string(SHADEON_SOURCE_DIR) + "/tests/scenes");
    }
    void load(bool background) {
        starter_ = nullptr;  // it ended with the previous scene
        if (!background) {
            ASSERT_TRUE(world.scenes().loadSceneNow("DoorwayNav"));
        } else {
            world.scenes().setStepLocked(true);
            auto pending = world.scenes().loadSceneInBackground("DoorwayNav");
            frames(1);
            ASSERT_TRUE(pending->isDone());
        }
        ghost = world.find("Ghost")->getComponent<shadeon::NavAgent>();
        door = world.find("Door/DoorLeaf")->getComponent<DoorRotation>();
        ASSERT_TRUE(ghost && door);
    }
    // Chases `target` for up to `seconds`, as a pursuer sets its destination every frame; returns
    // the seconds it took to come within `reach` of it (or `seconds`). Records how far east and
    // west the ghost went.
    double chase(Vec3 target, double seconds, float reach = 0.6f) {
        const int limit = static_cast<int>(seconds * 60);
        for (int i = 0; i < limit; ++i) {
            ghost->setDestination(target);
            world.step(kFrame);
            const Vec3 at = ghost->transform().position();
            east = std::max(east, at.x);
            west = std::min(west, at.x);
            if (Vec3::distance(at, target) < reach) return (i + 1) / 60.0;
        }
        return seconds;
    }

    shadeon::PhysicsWorld physics{world};
    shadeon::NavSystem nav{world};
    shadeon::NavAgent* ghost = nullptr;
    DoorRotation* door = nullptr;
    float east = -1e9f, west = 1e9f;
};

TEST_F(DoorwayNavTest, AClosedDoorKeepsTheGhostOutAndAnOpenOneLetsItThrough) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background load" : "immediate load");
        load(background);
        ASSERT_EQ(nav.doorwayCount(), 1);
        EXPECT_TRUE(nav.doorwayFollowsLeaf(0));
        EXPECT_FALSE(nav.doorwayOpen(0));

        const Vec3 eastTarget = world.find("Target")->transform().position(), westTarget{-4, 0, 0};
        east = -1e9f;
        EXPECT_EQ(chase(eastTarget, 8), 8);  // never gets there
        EXPECT_LT(east, -0.3f);              // and stays on its own side of the door

        rotate(*door);  // opens in a second
        const double through = chase(eastTarget, 10);
        EXPECT_LT(through, 6);
        EXPECT_TRUE(nav.doorwayOpen(0));
        EXPECT_EQ(door->TimesRotated, 1);

        rotate(*door);  // shut again behind it
        untilSettled(*door);
        EXPECT_FALSE(nav.doorwayOpen(0));
        west = 1e9f;
        EXPECT_EQ(chase(westTarget, 8), 8);
        EXPECT_GT(west, 0.3f);
    }
}

}  // namespace
}  // namespace doortest
