// The playground level: it loads with its player wired up, its lanes stand where the README
// says, and the player character meets each of them as it should.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PlayerLevelFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "math/Scalar.h"
#include "player/FPS_Events.h"
#include "player/O_CrouchControl.h"
#include "player/PlayerController.h"

using namespace shadeon::game;

namespace playertest {
namespace {

using namespace shadeon;

class PlaygroundTest : public PlayerLevelTest {
protected:
    void SetUp() override {
        PlayerLevelTest::SetUp();
        ASSERT_TRUE(loadPlayground());
        // These tests raise movement and look input on the kit's event hub themselves; the
        // on-screen controls would publish their own (zero) input every frame.
        world.find("TouchControls")->setActive(false);
        pc = world.findComponent<PlayerController>();
        ASSERT_NE(pc, nullptr);
        cc = pc->object().getComponent<CharacterController>();
        ASSERT_NE(cc, nullptr);
    }
    // Frames of exactly one fixed step each.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 50)), 0.02); }
    // Puts the standing player on the floor at (x, z), facing +z.
    void placePlayer(float x, float z) {
        pc->transform().setPositionAndRotation({x, 1 + kSkin, z}, Quat::identity());
        frames(1, 0.02);
    }
    Vec3 playerAt() const { return pc->transform().position(); }
    // Walks with the given input (player frame) until `done` holds or `limit` seconds pass, then
    // lets go of the input and waits half a second for the player to stop.
    template <class Done>
    void walkUntil(Vec3 input, Done done, float limit = 5) {
        FPS_Events::InputMovementVector(input);
        for (int i = 0; i < std::lround(limit * 50) && !done(); ++i) {
            frames(1, 0.02);
            everyFrame();
        }
        FPS_Events::InputMovementVector({0, 0, 0});
        for (int i = 0; i < 25; ++i) {
            frames(1, 0.02);
            everyFrame();
        }
    }
    std::function<void()> everyFrame = [] {};

    PlayerController* pc = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(PlaygroundTest, LoadsWithThePlayerWiredUp) {
    frames(1);
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
    SceneObject& player = pc->object();
    EXPECT_EQ(player.name(), "Player");
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.transform().position(), (Vec3{0, 1, 0}));
    EXPECT_TRUE(player.transform().rotation() == Quat::identity());
    EXPECT_FLOAT_EQ(cc->height(), 2);
    EXPECT_FLOAT_EQ(cc->radius(), 0.5f);
    EXPECT_EQ(cc->center(), Vec3::zero());
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 45);
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.3f);

    SceneObject* camera = world.findByTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->path(), "Player/Camera");
    EXPECT_EQ(pc->playerCamera.get(), camera);
    EXPECT_EQ(pc->camInfo.camObj.get(), &camera->transform());
    EXPECT_EQ(pc->rotatePlayerInfo.thisTrans.get(), &player.transform());
    EXPECT_EQ(pc->currentMotor, &pc->motor);
    EXPECT_EQ(pc->motor.controller.get(), cc);
}

TEST_F(PlaygroundTest, LanesStandWhereTheReadmeSays) {
    struct Case {
        const char* what;
        float x, z;
        const char* hit;
        float height;  // of the surface met straight down from above
        float slope;   // of that surface [degrees]
        TriggerHits triggers = TriggerHits::Ignore;
    };
    const float t30 = std::tan(30 * kDeg2Rad), t60 = std::tan(60 * kDeg2Rad);
    const Case cases[] = {
        {"floor", 0, 20, "Floor", 0, 0},
        {"ramp", 10, 9, "Ramp", 4 * t30, 30},
        {"ramp top", 10, 15, "RampTop", 8 * t30, 0},
        {"slope", 20, 7, "Slope", 2 * t60, 60},
        {"first step", 30, 5.3f, "Step1", 0.25f, 0},
        {"third step", 30, 6.5f, "Step3", 0.75f, 0},
        {"landing", 30, 11, "Step8", 2, 0},
        {"ladder tower", 40, 7, "LadderTower", 6, 0},
        {"water surface", -10, 10, "Water", 4, 0, TriggerHits::Hit},
        {"under the water", -10, 10, "Floor", 0, 0},
        {"beam", -20, 7, "Beam", 2, 0},
        {"platform", -30, 6.5f, "Platform", 0.25f, 0},
        {"crate", -40, 6, "Crate", 1, 0},
    };
    for (const Case& c : cases) {
        RayHit hit;
        ASSERT_TRUE(physics.rayCast({c.x, 30, c.z}, Vec3::down(), hit, PhysicsWorld::kNoLimit,
                                    PhysicsWorld::kDefaultRaycastLayers, c.triggers))
            << c.what;
        EXPECT_EQ(hit.collider->object().name(), c.hit) << c.what;
        EXPECT_NEAR(hit.point.y, c.height, 1e-3f) << c.what;
        EXPECT_NEAR(Vec3::angle(hit.normal, Vec3::up()), c.slope, 0.01f) << c.what;
    }
    // The beam's underside, and the ladder's face across the ladder lane.
    RayHit hit;
    ASSERT_TRUE(physics.rayCast({-20, 0.1f, 7}, Vec3::up(), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    ASSERT_TRUE(physics.rayCast({40, 3, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.collider->object().name(), "Ladder");
    EXPECT_NEAR(hit.point.z, 5, 1e-4f);
    ASSERT_TRUE(physics.rayCast({40, 5.9f, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.collider->object().name(), "Ladder");
    EXPECT_TRUE(world.find("Water")->getComponent<Collider>()->isTrigger());
    RigidBody* crate = world.find("Crate")->getComponent<RigidBody>();
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->mass(), 10);
    EXPECT_FALSE(crate->isKinematic());
}

TEST_F(PlaygroundTest, PlatformSwingsFiveMetresEachWayAtTwoMetresASecond) {
    struct Case {
        float at;  // seconds since the level's first frame began; the mover starts before its fixed step
        float x;
    };
    const Case cases[] = {{0.02f, -29.96f}, {1, -28}, {2.5f, -25}, {5, -30}, {7.5f, -35}, {10, -30}, {11, -28}};
    Transform& platform = world.find("Platform")->transform();
    EXPECT_EQ(platform.position().x, -30);
    float now = 0;
    for (const Case& c : cases) {
        seconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(platform.position().x, c.x, 1e-3f) << c.at;
        EXPECT_NEAR(platform.position().y, 0.125f, 1e-6f) << c.at;
        EXPECT_NEAR(platform.position().z, 6.5f, 1e-6f) << c.at;
    }
}

TEST_F(PlaygroundTest, WalkingPushesTheCrate) {
    placePlayer(-40, 3);
    FPS_Events::InputMovementVector({0, 0, 1});
    seconds(2);
    Transform& crate = world.find("Crate")->transform();
    // The crate is shoved along at 2 m/s while the player keeps walking into it.
    EXPECT_GT(crate.position().z, 8);
    EXPECT_NEAR(crate.position().x, -40, 0.1f);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    EXPECT_LT(playerAt().z, crate.position().z);
}

TEST_F(PlaygroundTest, TheRampAndTheStairsAreWalkableAndTheSlopeIsNot) {
    struct Case {
        const char* lane;
        float x;
        float z;                     // walk forward until the player passes this
        float minHeight, maxHeight;  // of the player's feet afterwards
    };
    const Case cases[] = {
        {"30 degree ramp", 10, 15, 8 * std::tan(30 * kDeg2Rad) - 0.05f, 8 * std::tan(30 * kDeg2Rad) + 0.15f},
        {"60 degree slope", 20, 9, -0.05f, 1.0f},
        {"stairs", 30, 10, 1.95f, 2.15f},
    };
    for (const Case& c : cases) {
        placePlayer(c.x, 3);
        walkUntil({0, 0, 1}, [&] { return playerAt().z > c.z; }, 3);
        const float feet = playerAt().y - 1;
        EXPECT_GE(feet, c.minHeight) << c.lane;
        EXPECT_LE(feet, c.maxHeight) << c.lane;
    }
}

TEST_F(PlaygroundTest, ClimbsTheLadderOntoTheTower) {
    placePlayer(40, 3);
    // Looking 3 degrees up climbs at 6 m/s: the climb speed grows with the pitch.
    FPS_Events::InputRotationVector({0, 3, 0});
    walkUntil({0, 0, 1}, [&] { return playerAt().z > 6.5f; });
    EXPECT_NEAR(playerAt().y - 1, 6, 0.15f);
    EXPECT_GT(playerAt().z, 6.5f);
    EXPECT_FALSE(pc->motor.ladder.IsOnLadder());
}

TEST_F(PlaygroundTest, WaterSwitchesSwimmingOnAndOff) {
    placePlayer(-10, 2);
    EXPECT_FALSE(pc->motor.waterControls.InWater());
    FPS_Events::InputMovementVector({0, 0, 1});
    seconds(1);
    EXPECT_TRUE(pc->motor.waterControls.InWater());
    FPS_Events::InputMovementVector({0, 0, -1});
    // At the edge it dips back in for a few steps: the walking velocity it kept from before the
    // swim carries it in again until the ground acceleration has turned it round.
    seconds(2);
    EXPECT_LT(playerAt().z, 4.4f);
    EXPECT_FALSE(pc->motor.waterControls.InWater());
}

TEST_F(PlaygroundTest, CrouchedUnderTheBeamThePlayerCannotStandUp) {
    O_CrouchControl crouch;
    crouch.playerObj = &pc->transform();
    crouch.mainObj = pc->camInfo.camObj;
    crouch.contr = cc;
    everyFrame = [&] { crouch.UpdateCrouch(); };
    // Standing, the beam stops the player at its edge.
    placePlayer(-20, 2);
    walkUntil({0, 0, 1}, [] { return false; }, 1);
    EXPECT_LT(playerAt().z, 5 - 0.5f + 0.01f);

    crouch.SwitchCrouch();
    ASSERT_TRUE(crouch.isCrouching);
    walkUntil({0, 0, 1}, [&] { return playerAt().z > 6; });
    ASSERT_GT(playerAt().z, 5);
    ASSERT_LT(playerAt().z, 9);
    EXPECT_NEAR(cc->height(), 1, 1e-3f);
    crouch.SwitchCrouch();
    EXPECT_TRUE(crouch.isCrouching);

    walkUntil({0, 0, 1}, [&] { return playerAt().z > 10.5f; });
    crouch.SwitchCrouch();
    EXPECT_FALSE(crouch.isCrouching);
    walkUntil({0, 0, 0}, [] { return false; }, 1);
    EXPECT_NEAR(cc->height(), 2, 1e-3f);
    EXPECT_NEAR(playerAt().y - 1, 0, 0.1f);
    EXPECT_NEAR(crouch.mainObj->localPosition().y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace playertest
