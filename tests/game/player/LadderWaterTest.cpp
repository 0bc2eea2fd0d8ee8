// Ladders and water: climbing by the look pitch while ladder contacts keep coming, swimming in
// the view direction while the water check sees a volume named "Water".
#include <cmath>
#include <string>

#include "MotorFixture.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "player/FPS_Events.h"
#include "player/M_CheckInWater.h"

using namespace shadeon::game;

namespace motortest {
namespace {

using LadderWaterTest = MotorTest;

float now(MotorRig& rig) { return static_cast<float>(rig.world.time().gameTime()); }

// ---- ladders

TEST_F(LadderWaterTest, ClimbingLastsTheTimeBufferAfterTheLastLadderContact) {
    struct Case {
        const char* name;
        int contactSteps;  // consecutive fixed steps with a ladder contact
    };
    for (const Case c : {Case{"touched once", 1}, Case{"kept in contact for a second", 50}}) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.floor();
        O_CharacterMotor& m = rig.player({0, 0, 0});
        int contacts = 0;
        float lastContact = 0;
        rig.owner->beforeFixed = [&] {
            if (contacts++ < c.contactSteps) {
                m.ladder.GetOnLadder(now(rig));
                lastContact = now(rig);
            }
        };
        rig.fixed(1);
        // On from the first contact until timeBuffer (0.2 s) after the last one.
        while (now(rig) < lastContact + 0.18f) {
            ASSERT_TRUE(m.ladder.IsOnLadder()) << now(rig) - lastContact;
            rig.frames(1);
        }
        rig.seconds(0.05);
        EXPECT_FALSE(m.ladder.IsOnLadder());
    }
}

TEST_F(LadderWaterTest, ClimbingMovesByTheInputAndTheLookPitch) {
    struct Case {
        const char* name;
        Vec3 input;
        float camRot;  // [Unit: degrees] the look pitch, negated
        Vec3 velocity;
    };
    const Case cases[] = {
        {"no input", {0, 0, 0}, -10, {0, 0, 0}},
        {"level view: sideways only", {0, 0, 1}, 0, {0, 0, 1}},
        {"10 degrees up climbs at 20 m/s", {0, 0, 1}, -10, {0, 20, 1}},
        {"5 degrees down descends", {0, 0, 1}, 5, {0, -10, 1}},
        {"half input, half the climb", {0.5f, 0, 0}, -10, {0.5f, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.floor(-100);
        O_CharacterMotor& m = rig.player({0, 0, 0});  // in the air: gravity would show
        rig.owner->beforeFixed = [&] { m.ladder.GetOnLadder(now(rig)); };
        rig.fixed(1);
        const bool grounded = m.grounded;
        const Vec3 measured = m.movement.velocity;
        m.inputMoveDirection = c.input;
        m.ladder.CamRot(c.camRot);
        const Vec3 start = rig.position();
        rig.fixed(10);
        const Vec3 velocity = (rig.position() - start) / (10 * kFixedStep);
        EXPECT_NEAR(Vec3::distance(velocity, c.velocity), 0, 1e-3f) << velocity.x << " " << velocity.y << " " << velocity.z;
        // Climbing leaves the ground state and the measured velocity alone.
        EXPECT_EQ(m.grounded, grounded);
        EXPECT_TRUE(m.movement.velocity == measured);
    }
}

TEST_F(LadderWaterTest, AClimbedLadderHandsBackToNormalMovement) {
    MotorRig rig;
    rig.floor();
    rig.box("Ladder", {0, 1.5f, 1.1f}, {1, 3, 0.2f});  // 3 m high, its near face at z = 1
    O_CharacterMotor& m = rig.player({0, 0, 0});
    rig.owner->laddersByName = true;  // as the player agent does
    m.movement.maxForwardSpeed = 1;
    m.ladder.camRot = -1;  // looking 1 degree up: 2 m/s up at full input
    rig.walk({0, 0, 1});

    float top = 0, climbSpeed = 0;
    bool climbed = false, fellBack = false;
    rig.owner->afterFixed = [&] {
        if (m.ladder.onLadder) {
            climbed = true;
            climbSpeed = std::max(climbSpeed, m.controller->velocity().y);
        } else if (climbed && rig.feet() < top - 0.5f) {
            fellBack = true;  // gravity again
        }
        top = std::max(top, rig.feet());
    };
    rig.seconds(4);
    EXPECT_TRUE(climbed);
    EXPECT_NEAR(climbSpeed, 2, 0.01f);
    EXPECT_GT(top, 3.0f);  // over the top
    EXPECT_FALSE(m.ladder.onLadder);
    EXPECT_TRUE(fellBack);
    EXPECT_TRUE(m.grounded);  // behind the ladder, back on the floor
    EXPECT_GT(rig.position().z, 1.2f);
}

// ---- water

// A player with the water check, its motor announced as the agent announces it, and a water
// volume (trigger box) spanning z from 3 to 7, 4 m deep from the floor.
struct WaterRig : MotorRig {
    M_CheckInWater* check = nullptr;
    shadeon::Transform* camera = nullptr;

    O_CharacterMotor& swimmer(const std::string& volumeName, float floorHeight = 0, Vec3 feet = {0, 0, 0}) {
        floor(floorHeight);
        box(volumeName, {0, 2, 5}, {10, 4, 4}).setTrigger(true);
        O_CharacterMotor& m = player(feet);
        camera = playerObject->transform().find("Camera");
        check = &playerObject->addComponent<M_CheckInWater>();
        check->camObj = camera;
        world.step(0);
        FPS_Events::ChangeCharacterMotor(&m);
        return m;
    }
};

TEST_F(LadderWaterTest, OnlyAVolumeNamedWaterStartsSwimming) {
    struct Case {
        const char* volume;
        bool swims;
    };
    for (const Case c : {Case{"Water", true}, Case{"water", false}, Case{"WATER", false}, Case{"Water2", false},
                         Case{"DeepWater", false}}) {
        SCOPED_TRACE(c.volume);
        WaterRig rig;
        O_CharacterMotor& m = rig.swimmer(c.volume);
        EXPECT_EQ(m.waterControls.camTrans.get(), rig.camera);
        m.movement.maxForwardSpeed = 3;
        rig.walk({0, 0, 1});
        bool entered = rig.fixedUntil([&] { return rig.check->isInWater; }, 100);
        EXPECT_EQ(entered, c.swims);
        if (!c.swims) {
            EXPECT_FALSE(m.waterControls.InWater());
            continue;
        }
        EXPECT_TRUE(m.waterControls.InWater());  // by the check's frame step after the fixed step
    }
}

TEST_F(LadderWaterTest, SwimmingFollowsTheView) {
    struct Case {
        const char* name;
        float pitch;  // [Unit: degrees] of the camera; positive looks down
        Vec3 input;
        Vec3 velocity;
    };
    const float s = std::sin(30 * shadeon::kDeg2Rad), c30 = std::cos(30 * shadeon::kDeg2Rad);
    const Case cases[] = {
        {"level", 0, {0, 0, 1}, {0, 0, 2}},
        {"looking up rises", -30, {0, 0, 1}, {0, 2 * s, 2 * c30}},
        {"looking down dives", 30, {0, 0, 1}, {0, -2 * s, 2 * c30}},
        {"no input floats", -30, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WaterRig rig;
        O_CharacterMotor& m = rig.swimmer("Water", -30, {0, 1, 5});  // inside the volume, far above the floor
        rig.frames(3);
        ASSERT_TRUE(m.waterControls.inWater);
        rig.camera->setLocalEuler({k.pitch, 0, 0});
        m.inputMoveDirection = m.actualInputMoveDirection = k.input;
        const Vec3 start = rig.position();
        rig.fixed(10);
        const Vec3 velocity = (rig.position() - start) / (10 * kFixedStep);
        EXPECT_NEAR(Vec3::distance(velocity, k.velocity), 0, 1e-3f) << velocity.x << " " << velocity.y << " " << velocity.z;
    }
}

TEST_F(LadderWaterTest, SwimSpeedCountsTheShapedInputAndTheWorldInput) {
    // Shaped input of length 0.5 and a world input of length 0.5: 0.5 x 0.5 x 2 = 0.5 m/s, whether
    // movement runs in the fixed step or in the frame step.
    for (const bool fixedStepMovement : {true, false}) {
        SCOPED_TRACE(fixedStepMovement ? "fixed step" : "frame step");
        WaterRig rig;
        O_CharacterMotor& m = rig.swimmer("Water", -30, {0, 1, 5});
        m.useFixedUpdate = fixedStepMovement;
        rig.seconds(0.5);  // the smoothed frame time settles
        ASSERT_TRUE(m.waterControls.inWater);
        m.inputMoveDirection = m.actualInputMoveDirection = {0, 0, 0.5f};
        const float z = rig.position().z;
        rig.seconds(1);
        EXPECT_NEAR(rig.position().z - z, 0.5f, 0.01f);
    }
}

TEST_F(LadderWaterTest, LeavingTheWaterResumesFromTheVelocityBeforeSwimming) {
    WaterRig rig;
    O_CharacterMotor& m = rig.swimmer("Water");
    m.movement.maxForwardSpeed = 3;
    rig.walk({0, 0, 1});
    m.actualInputMoveDirection = {0, 0, 1};
    ASSERT_TRUE(rig.fixedUntil([&] { return m.waterControls.inWater; }, 200));
    const Vec3 before = m.movement.velocity;
    EXPECT_NEAR(before.z, 3, 0.01f);

    bool swamOut = false;
    rig.owner->afterFixed = [&] {
        if (m.waterControls.inWater) {
            EXPECT_TRUE(m.movement.velocity == before);  // swimming measures nothing
            EXPECT_TRUE(m.grounded);
        } else if (!swamOut) {
            swamOut = true;
            // The first normal step starts from the velocity measured before swimming.
            EXPECT_NEAR(m.movement.velocity.z, 3, 0.01f);
        }
    };
    ASSERT_TRUE(rig.fixedUntil([&] { return !m.waterControls.inWater; }, 300));
    EXPECT_FALSE(rig.check->isInWater);
    EXPECT_GT(rig.position().z, 7);  // swam through at 2 m/s
    rig.fixed(2);
    EXPECT_TRUE(swamOut);
    EXPECT_TRUE(m.grounded);
}

TEST_F(LadderWaterTest, TheWaterCheckFollowsTheAnnouncedMotor) {
    WaterRig rig;
    O_CharacterMotor& standing = rig.swimmer("Water", -30, {0, 1, 5});
    rig.frames(2);
    ASSERT_TRUE(standing.waterControls.inWater);

    O_CharacterMotor crouching;  // as the crouch button's motor
    FPS_Events::ChangeCharacterMotor(&crouching);
    EXPECT_EQ(rig.check->motor, &crouching);
    EXPECT_EQ(crouching.waterControls.camTrans.get(), rig.camera);
    EXPECT_FALSE(crouching.waterControls.inWater);
    rig.frames(1);
    EXPECT_TRUE(crouching.waterControls.inWater);

    // Disabled, the check no longer follows announcements.
    rig.check->setEnabled(false);
    O_CharacterMotor other;
    FPS_Events::ChangeCharacterMotor(&other);
    EXPECT_EQ(rig.check->motor, &crouching);
    EXPECT_EQ(other.waterControls.camTrans.get(), nullptr);
}

}  // namespace
}  // namespace motortest
