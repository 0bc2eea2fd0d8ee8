// The plain character motor driving a capsule: ground contact, walking, jumping, falling,
// sliding, slopes and moving ground.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MotorFixture.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Time.h"
#include "core/World.h"
#include "player/M_CheckInWater.h"
#include "player/PlayerClasses.h"

using namespace shadeon::game;

namespace motortest {
namespace {

using shadeon::CollisionFlags;

// ---- ground contact

TEST_F(MotorTest, StandingStillStaysGroundedWithZeroVelocity) {
    struct Case {
        const char* ground;
        float slope;  // [Unit: degrees]
    };
    for (const Case c : {Case{"level floor", 0}, Case{"walkable 30 degree ramp", 30}}) {
        SCOPED_TRACE(c.ground);
        MotorRig rig;
        rig.floor(-20);
        float feet = 0;
        if (c.slope > 0) {
            rig.ramp(c.slope, -10, -5, 20);  // 0.77 m high under the player
            feet = 1.3f;                     // dropped onto it, it settles first
        } else {
            rig.floor();
        }
        O_CharacterMotor& m = rig.player({0, feet, 0});
        rig.seconds(1);
        const Vec3 rest = rig.position();
        int steps = 0;
        rig.owner->afterFixed = [&] {
            ++steps;
            EXPECT_TRUE(m.grounded);
            EXPECT_GT(m.groundNormal.y, 0.8f);
            EXPECT_TRUE(m.movement.velocity == Vec3::zero()) << m.movement.velocity.y;
            EXPECT_TRUE(has(m.movement.collisionFlags, CollisionFlags::Below));
        };
        rig.seconds(1);
        EXPECT_GE(steps, 49);
        EXPECT_NEAR(Vec3::distance(rig.position(), rest), 0, 1e-4f);
    }
}

// Keeps the contacts of the latest fixed step whose move touched `name` while moving down. Its
// fixed step runs after the motor owner's, so each step's contacts are complete by then.
class MoveContacts : public shadeon::Behaviour, public shadeon::ControllerContactListener {
public:
    std::string name;
    std::vector<shadeon::ControllerHit> latest, current;
    bool touched = false;
    void onFixedStep() override {
        if (touched) latest = current;
        current.clear();
        touched = false;
    }
    void onControllerContact(const shadeon::ControllerHit& hit) override {
        current.push_back(hit);
        touched = touched || (hit.collider->object().name() == name && hit.moveDirection.y < 0);
    }
    static void describe(shadeon::ClassBuilder<MoveContacts>& c) { c.name("MoveContacts").base<shadeon::Behaviour>(); }
};

// Every downward contact of a move is offered as ground and the flattest one is kept, whatever
// order the contacts come in: pressed into the corner of a floor and a 70 degree wall, the
// character stands on the floor.
TEST_F(MotorTest, WalkingIntoAFloorAndSteepWallCornerStaysGroundedOnTheFloor) {
    MotorRig rig;
    rig.floor();
    rig.ramp(70, 1, 0, 3);  // the wall rises from the floor at x = 1
    O_CharacterMotor& m = rig.player({0, 0, 0});
    auto& contacts = rig.playerObject->addComponent<MoveContacts>();
    contacts.name = "Ramp";
    rig.world.step(0);
    rig.walk({1, 0, 0});
    rig.seconds(0.5);  // pressed into the corner by now
    int steps = 0;
    rig.owner->afterFixed = [&] {
        ++steps;
        EXPECT_TRUE(m.grounded);
        EXPECT_GT(m.groundNormal.y, 0.999f);
        EXPECT_FALSE(m.TooSteep());
    };
    rig.seconds(1);
    rig.owner->afterFixed = nullptr;
    EXPECT_GE(steps, 49);
    EXPECT_NEAR(rig.feet(), kSkin, 0.01f);  // on the floor, not up the wall
    EXPECT_GT(rig.position().x, 0.3f);      // it did reach the wall
    EXPECT_LT(rig.position().x, 1.0f - 0.5f + 0.5f * std::tan(70 * shadeon::kDeg2Rad));

    // A move that met the wall on its way down to the floor (which it reported last), offered
    // to the motor again as reported and in the reverse order.
    std::vector<shadeon::ControllerHit> move = contacts.latest;
    ASSERT_GE(move.size(), 2u);
    ASSERT_GT(move.back().normal.y, 0.999f);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "contacts reversed" : "contacts as reported");
        if (reversed) std::reverse(move.begin(), move.end());
        m.groundNormal = m.lastGroundNormal = Vec3::zero();
        for (const shadeon::ControllerHit& hit : move) m.OnControllerColliderHit(hit);
        EXPECT_GT(m.groundNormal.y, 0.999f);
    }
}

TEST_F(MotorTest, WalkingOffALedgeLiftsBackByThePushDown) {
    MotorRig rig;
    rig.box("Ledge", {0, -0.5f, 0}, {10, 1, 10});  // ends at z = 5
    rig.floor(-30);
    O_CharacterMotor& m = rig.player({0, 0, 0});
    m.movement.maxForwardSpeed = 6;
    rig.walk({0, 0, 1});

    float yBefore = 0, yLeaving = 0, vyLeaving = 0, vyNext = 0;
    int leftAt = -1;
    rig.owner->beforeFixed = [&] { yBefore = rig.position().y; };
    rig.owner->afterFixed = [&] {
        if (leftAt < 0 && !m.grounded) {
            leftAt = rig.owner->fixedSteps;
            yLeaving = rig.position().y - yBefore;
            vyLeaving = m.movement.velocity.y;
        } else if (leftAt >= 0 && rig.owner->fixedSteps == leftAt + 1) {
            vyNext = m.movement.velocity.y;
        }
    };
    rig.seconds(2);
    ASSERT_GE(leftAt, 0);
    EXPECT_FALSE(m.jumping.jumping);  // walked off, no jump
    // The step that left only fell by its own gravity, not by the step-offset push-down.
    EXPECT_NEAR(yLeaving, -10 * kFixedStep * kFixedStep, 1e-3f);
    EXPECT_NEAR(vyLeaving, -10 * kFixedStep, 1e-3f);
    EXPECT_NEAR(vyNext, -2 * 10 * kFixedStep, 1e-3f);
    EXPECT_NEAR(horizontalSpeed(m.movement.velocity), 6, 0.05f);
}

// ---- jumping

// Falls from 2 m onto the floor; returns the index of the fixed step that touched down.
int touchdownStep(MotorRig& rig) {
    O_CharacterMotor& m = rig.motor();
    int at = -1;
    bool wasAirborne = false;
    rig.owner->afterFixed = [&] {
        if (!m.grounded) wasAirborne = true;
        else if (wasAirborne && at < 0) at = rig.owner->fixedSteps;
    };
    rig.seconds(2);
    rig.owner->afterFixed = nullptr;
    return at;
}

TEST_F(MotorTest, JumpPressedShortlyBeforeTouchdownStillJumps) {
    int touchdown = 0;
    {
        MotorRig reference;
        reference.floor();
        reference.player({0, 2, 0});
        touchdown = touchdownStep(reference);
        ASSERT_GT(touchdown, 10);
    }
    struct Case {
        float pressedBefore;   // [Unit: s] before the touchdown step
        float releasedBefore;  // [Unit: s] 0: still held
        bool jumps;
    };
    for (const Case c : {Case{0.16f, 0, true}, Case{0.08f, 0, true}, Case{0.24f, 0, false}, Case{0.16f, 0.06f, false}}) {
        SCOPED_TRACE(testing::Message() << "pressed " << c.pressedBefore << " s before, released " << c.releasedBefore);
        MotorRig rig;
        rig.floor();
        O_CharacterMotor& m = rig.player({0, 2, 0});
        const int press = touchdown - static_cast<int>(std::lround(c.pressedBefore / kFixedStep));
        const int release = c.releasedBefore > 0 ? touchdown - static_cast<int>(std::lround(c.releasedBefore / kFixedStep)) : 1 << 30;
        bool jumped = false;
        rig.owner->beforeFixed = [&] {
            const int step = rig.owner->fixedSteps;
            m.inputJump = step >= press && step < release;
        };
        rig.owner->afterFixed = [&] {
            // The jump starts in the first step on the ground, right after the touchdown.
            if (rig.owner->fixedSteps == touchdown) {
                EXPECT_TRUE(m.grounded);
            }
            if (rig.owner->fixedSteps == touchdown + 1) jumped = m.jumping.jumping && m.movement.velocity.y > 4;
        };
        rig.seconds(2);
        EXPECT_EQ(jumped, c.jumps);
    }
}

TEST_F(MotorTest, HoldingJumpAddsHeightUntilReleased) {
    // Defaults: 1 m base height, launch speed sqrt(2 g h) = 4.472 m/s, extra window 4.1 / 4.472 s.
    struct Case {
        const char* name;
        float hold;  // [Unit: s] how long the input stays held
        float apex;  // [Unit: m]
    };
    const float launch = std::sqrt(20.0f);
    for (const Case c : {Case{"tapped", kFixedStep, 1.0f}, Case{"held for 0.3 s", 0.3f, 1.0f + (0.3f - kFixedStep) * launch},
                         Case{"held throughout", 3.0f, 5.1f}}) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.floor();
        O_CharacterMotor& m = rig.player({0, 0, 0});
        rig.seconds(0.5);
        ASSERT_TRUE(m.grounded);
        const float ground = rig.feet();
        const int start = rig.owner->fixedSteps + 1;
        const int holdSteps = static_cast<int>(std::lround(c.hold / kFixedStep));
        float apex = 0;
        rig.owner->beforeFixed = [&] { m.inputJump = rig.owner->fixedSteps < start + holdSteps; };
        rig.owner->afterFixed = [&] { apex = std::max(apex, rig.feet() - ground); };
        rig.seconds(4);
        EXPECT_NEAR(apex, c.apex, 0.1f);
        EXPECT_TRUE(m.grounded);
        EXPECT_FALSE(m.jumping.jumping);
    }
}

TEST_F(MotorTest, ACeilingEndsTheExtraHeight) {
    MotorRig rig;
    rig.floor();
    rig.box("Beam", {0, 4, 0}, {6, 1, 6});  // underside at 3.5 m: 1.42 m above the head
    O_CharacterMotor& m = rig.player({0, 0, 0});
    rig.seconds(0.5);
    const float ground = rig.feet();
    const double start = rig.world.time().gameTime();
    m.inputJump = true;  // held all the time
    float apex = 0;
    bool blocked = false;
    double landed = -1;
    rig.owner->afterFixed = [&] {
        apex = std::max(apex, rig.feet() - ground);
        if (has(m.movement.collisionFlags, CollisionFlags::Above)) blocked = true;
        if (blocked && m.jumping.jumping) {
            EXPECT_FALSE(m.jumping.holdingJumpButton);
        }
        if (blocked && m.grounded && landed < 0) landed = rig.world.time().gameTime() - start;
    };
    rig.seconds(2);
    ASSERT_TRUE(blocked);
    EXPECT_NEAR(apex, 1.42f - kSkin, 0.03f);
    // Rising 0.32 s and falling 0.53 s; had the held input kept cancelling gravity under the
    // beam, the fall would start only after the whole 0.92 s window.
    ASSERT_GT(landed, 0);
    EXPECT_LT(landed, 1.0);
}

// The jump leaves along a blend of straight up and the ground normal: by perpAmount on walkable
// ground, by steepPerpAmount on ground steeper than the slope limit.
TEST_F(MotorTest, AJumpLeavesAlongTheBlendOfUpAndTheGroundNormal) {
    struct Case {
        const char* ground;
        float degrees;  // slope falling towards -x
        bool steep;
    };
    for (const Case c : {Case{"walkable 30 degree ramp", 30, false}, Case{"too-steep 60 degree slope", 60, true}}) {
        SCOPED_TRACE(c.ground);
        MotorRig rig;
        rig.floor(-200);
        const float run = 100, top = 1;  // the slope's top edge at (0, top), far above the floor
        rig.ramp(c.degrees, -run, top - run * std::tan(c.degrees * shadeon::kDeg2Rad), run);
        O_CharacterMotor& m = rig.player({-2, top - 2 * std::tan(c.degrees * shadeon::kDeg2Rad) + 0.5f, 0});
        m.jumping.perpAmount = 0.2f;
        m.jumping.steepPerpAmount = 0.7f;
        rig.seconds(0.5);
        ASSERT_TRUE(m.grounded);
        ASSERT_EQ(m.TooSteep(), c.steep);
        m.inputJump = true;
        rig.fixed(1);
        EXPECT_TRUE(m.jumping.jumping);
        EXPECT_FALSE(m.grounded);
        const float blend = c.steep ? m.jumping.steepPerpAmount : m.jumping.perpAmount;
        const float tilt = blend * c.degrees * shadeon::kDeg2Rad;  // from straight up towards downhill
        const Vec3 expected{-std::sin(tilt), std::cos(tilt), 0};
        EXPECT_NEAR(Vec3::distance(m.jumping.jumpDir, expected), 0, 1e-3f)
            << m.jumping.jumpDir.x << " " << m.jumping.jumpDir.y << " " << m.jumping.jumpDir.z;
        EXPECT_GT(m.movement.velocity.y, 0);
    }
}

TEST_F(MotorTest, FallingStopsGettingFasterAtTheFallSpeedLimit) {
    MotorRig rig;
    rig.floor();
    O_CharacterMotor& m = rig.player({0, 60, 0});
    float fastest = 0, fastestMoved = 0, previousY = rig.position().y;
    rig.owner->afterFixed = [&] {
        fastest = std::max(fastest, -m.movement.velocity.y);
        const float y = rig.position().y;
        if (!m.grounded) fastestMoved = std::max(fastestMoved, (previousY - y) / kFixedStep);
        previousY = y;
    };
    rig.seconds(3.5);  // 2 s to reach 20 m/s (20 m), then 30 m at the limit
    EXPECT_NEAR(fastest, 20, 1e-3f);
    EXPECT_LT(fastestMoved, 20.01f);
    EXPECT_GT(fastestMoved, 19.99f);
    rig.seconds(1);
    EXPECT_TRUE(m.grounded);
}

// ---- walking

TEST_F(MotorTest, TopSpeedFollowsTheEllipseOfTheSpeedLimits) {
    struct Case {
        Vec3 input;  // world space
        float yaw;   // [Unit: degrees] the character's heading
        Vec3 velocity;
    };
    const float d = std::sqrt(0.5f);
    // Forward 6, sideways 3, backward 4. The diagonal: 6 * 3 / sqrt((6 d)^2 + (3 d)^2) = 3.795.
    const Case cases[] = {
        {{0, 0, 1}, 0, {0, 0, 6}},
        {{1, 0, 0}, 0, {3, 0, 0}},
        {{-1, 0, 0}, 0, {-3, 0, 0}},
        {{0, 0, -1}, 0, {0, 0, -4}},
        {{d, 0, d}, 0, Vec3{d, 0, d} * 3.795f},
        {{0, 0, 0.5f}, 0, {0, 0, 3}},  // the input length scales the top speed
        {{1, 0, 0}, 90, {6, 0, 0}},    // facing +x, world +x is forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input.x << "," << c.input.z << " yaw " << c.yaw);
        MotorRig rig;
        rig.floor();
        O_CharacterMotor& m = rig.player({0, 0, 0}, c.yaw);
        m.movement.maxForwardSpeed = 6;
        m.movement.maxSidewaysSpeed = 3;
        m.movement.maxBackwardsSpeed = 4;
        rig.walk(c.input);
        rig.seconds(1);
        EXPECT_NEAR(Vec3::distance(m.movement.velocity, c.velocity), 0, 0.01f)
            << m.movement.velocity.x << " " << m.movement.velocity.y << " " << m.movement.velocity.z;
        EXPECT_TRUE(m.grounded);
    }
}

TEST_F(MotorTest, WithoutControlTheAirKeepsTheVelocityAndTheGroundBrakes) {
    struct Case {
        const char* name;
        bool airborne;
        bool canControl;
        float after;  // [Unit: s] after the switch
        float speedX, speedZ;
    };
    const Case cases[] = {
        // Off a high ledge at 6 m/s forward, then steering sideways.
        {"air without control keeps its velocity", true, false, 0.4f, 0, 6},
        {"air with control turns at 20 m/s^2", true, true, 0.1f, 2 * std::sqrt(0.5f), 6 - 2 * std::sqrt(0.5f)},
        // On the ground at 6 m/s, then no input at all.
        {"ground without control brakes at 30 m/s^2", false, false, 0.1f, 0, 3},
        {"ground without control comes to a stop", false, false, 0.4f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.box("Ledge", {0, -0.5f, 0}, {10, 1, 10});
        rig.floor(-60);
        O_CharacterMotor& m = rig.player({0, 0, 0});
        m.movement.maxForwardSpeed = 6;
        m.movement.maxSidewaysSpeed = 6;
        rig.walk({0, 0, 1});
        if (c.airborne) {
            ASSERT_TRUE(rig.fixedUntil([&] { return !m.grounded; }));
        } else {
            rig.seconds(0.5);
            ASSERT_TRUE(m.grounded);
        }
        m.canControl = c.canControl;
        m.inputJump = true;  // ignored without control
        rig.walk(c.airborne ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
        const int steps = static_cast<int>(std::lround(c.after / kFixedStep));
        rig.fixed(steps);
        EXPECT_NEAR(m.movement.velocity.x, c.speedX, 0.02f);
        EXPECT_NEAR(m.movement.velocity.z, c.speedZ, 0.02f);
        EXPECT_FALSE(m.jumping.jumping);
        if (!c.canControl) {
            EXPECT_TRUE(m.inputMoveDirection == Vec3::zero());
        }
        EXPECT_EQ(m.grounded, !c.airborne);
    }
}

TEST_F(MotorTest, WalkingUpASlopeScalesTheTopSpeedByTheSlopeCurve) {
    // The default curve gives 0.741 at 30 degrees uphill (cubic ease from 1 at 0 to 0 at 90).
    struct Case {
        const char* name;
        float heading;  // +1 uphill, -1 downhill, 0 level ground
        float factor;
    };
    for (const Case c : {Case{"uphill", 1, 0.7407f}, Case{"downhill", -1, 1}, Case{"level", 0, 1}}) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        float x = 0;
        if (c.heading != 0) {
            rig.ramp(30, -20, -20 / std::sqrt(3.0f), 40);  // surface height x / sqrt(3)
            x = c.heading > 0 ? -8.0f : 8.0f;
        } else {
            rig.floor();
        }
        O_CharacterMotor& m = rig.player({x, x / std::sqrt(3.0f) + 0.3f, 0}, c.heading < 0 ? 270 : 90);
        m.movement.maxForwardSpeed = 6;
        rig.walk({c.heading < 0 ? -1.0f : 1.0f, 0, 0});
        rig.seconds(1);
        ASSERT_TRUE(m.grounded);
        const Vec3 v = m.movement.velocity;
        const float angle = std::asin(v.normalized().y) * shadeon::kRad2Deg;
        EXPECT_NEAR(angle, c.heading * 30, 0.5f);
        EXPECT_NEAR(v.length(), 6 * c.factor, 0.05f);
        EXPECT_NEAR(m.movement.slopeSpeedMultiplier.evaluate(angle), c.factor, 0.01f);
    }
}

// ---- sliding

TEST_F(MotorTest, TooSteepGroundSlidesDownhillWithTheInputWeighted) {
    struct Case {
        const char* name;
        Vec3 input;
        bool slidingEnabled;
        float speed;  // [Unit: m/s] along the slope
    };
    // A 60 degree slope falling towards -x; the slide speed is 15.
    const Case cases[] = {
        {"no input", {0, 0, 0}, true, 15},
        {"sliding disabled still slides", {0, 0, 0}, false, 15},
        {"pushing downhill adds 0.4 of the input", {-1, 0, 0}, true, 15 * 1.4f},
        {"pushing uphill takes 0.4 off", {1, 0, 0}, true, 15 * 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.floor(-200);
        rig.ramp(60, -100, -100 * std::sqrt(3.0f), 100);  // top edge at the origin
        O_CharacterMotor& m = rig.player({-2, -2 * std::sqrt(3.0f) + 0.8f, 0});
        m.sliding.enabled = c.slidingEnabled;
        rig.walk(c.input);
        rig.seconds(1.5);
        ASSERT_TRUE(m.grounded);
        EXPECT_TRUE(m.TooSteep());
        EXPECT_EQ(m.IsSliding(), c.slidingEnabled);
        // The measured velocity is the slide along the slope.
        const Vec3 v = m.movement.velocity;
        EXPECT_NEAR(horizontalSpeed(v), c.speed * 0.5f, 0.01f);  // cos 60 of it
        EXPECT_NEAR(v.length(), c.speed, 0.01f);
        EXPECT_LT(v.x, 0);  // downhill
        EXPECT_NEAR(v.z, 0, 1e-3f);
    }
}

// The push-down that keeps a grounded character on the ground must not turn into extra slide:
// from the step that lands on the slope on, the character itself moves no faster than the slide
// speed and gathers speed no faster than the ground acceleration allows.
TEST_F(MotorTest, OnTooSteepGroundThePositionMovesAtTheMotorsSpeed) {
    struct Case {
        const char* name;
        bool slidingEnabled;
        bool fixedStepMovement;
    };
    const Case cases[] = {
        {"sliding enabled, moving in the fixed step", true, true},
        {"sliding disabled, moving in the fixed step", false, true},
        {"moving in the frame step", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.floor(-200);
        rig.ramp(60, -100, -100 * std::sqrt(3.0f), 100);  // top edge at the origin, falling towards -x
        O_CharacterMotor& m = rig.player({-2, -2 * std::sqrt(3.0f) + 0.8f, 0});
        m.grounded = false;  // it falls onto the slope
        m.sliding.enabled = c.slidingEnabled;
        m.useFixedUpdate = c.fixedStepMovement;
        const float dt = c.fixedStepMovement ? kFixedStep : static_cast<float>(kFrame);
        const float limit = m.sliding.slidingSpeed;
        // Along a 60 degree slope the character covers twice its horizontal motion, and the
        // motor's horizontal speed grows by at most the ground acceleration in a step.
        const float gain = m.movement.maxGroundAcceleration * dt / 0.5f;
        // Settling onto the slope within the skin width may add up to this much once. [Unit: m]
        const float settling = kSkin / 0.5f;

        float speed = 0, fastest = 0, covered = 0, allowed = 0, mostAhead = -1, allowedSpeed = 0;
        bool landed = false;
        for (int i = 0; i < 90; ++i) {
            const Vec3 before = rig.position();
            if (c.fixedStepMovement) rig.fixed(1);
            else rig.frames(1);
            if (!landed && m.grounded) {
                landed = true;  // from the step that touched the slope on
                allowedSpeed = speed;
            }
            speed = Vec3::distance(rig.position(), before) / dt;
            if (!landed) continue;
            fastest = std::max(fastest, speed);
            covered += speed * dt;
            allowedSpeed = std::min(allowedSpeed + gain, limit);
            allowed += allowedSpeed * dt;
            mostAhead = std::max(mostAhead, covered - allowed);
        }
        ASSERT_TRUE(landed);
        ASSERT_TRUE(m.grounded);
        EXPECT_TRUE(m.TooSteep());
        EXPECT_LE(fastest, limit + 0.05f);
        EXPECT_LE(mostAhead, settling);
        EXPECT_NEAR(speed, limit, 0.05f);  // settled at the slide speed
    }
}

TEST_F(MotorTest, InputAcrossASteepSlopeSteersTheSlide) {
    MotorRig rig;
    rig.floor(-200);
    rig.ramp(60, -100, -100 * std::sqrt(3.0f), 100, 200);
    O_CharacterMotor& m = rig.player({-2, -2 * std::sqrt(3.0f) + 0.8f, 0});
    rig.walk({0, 0, 1});
    rig.seconds(1.5);
    ASSERT_TRUE(m.grounded);
    // Desired (downhill + across) x 15: the horizontal velocity heads 45 degrees off the fall line.
    const Vec3 v = m.movement.velocity;
    EXPECT_NEAR(std::atan2(v.z, -v.x) * shadeon::kRad2Deg, 45, 0.5f);
    EXPECT_NEAR(v.length(), 15 * std::sqrt(2.0f), 0.01f);
}

// ---- moving ground

TEST_F(MotorTest, LeavingMovingGroundCarriesItsVelocityByTransferMode) {
    struct Case {
        MovementTransferOnJump mode;
        float airDrift;   // [Unit: m] 0.4 s after the jump; the ground moves 0.8 m
        float airSpeed;   // [Unit: m/s] measured velocity along the ground's motion
    };
    const Case cases[] = {
        {MovementTransferOnJump::None, 0, 0},
        {MovementTransferOnJump::InitTransfer, 0.1f, 0},  // 2 m/s once, braked by air control at 20 m/s^2
        {MovementTransferOnJump::PermaTransfer, 0.8f, 2},
        {MovementTransferOnJump::PermaLocked, 0.8f, 0},  // carried along, not moving by itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MotorRig rig;
        rig.floor(-10);
        shadeon::SceneObject& ground = rig.movingGround({2, 0, 0});
        O_CharacterMotor& m = rig.player({0, 0, 0});
        m.movingPlatform.movementTransfer = c.mode;
        rig.seconds(0.5);
        ASSERT_TRUE(m.grounded);
        ASSERT_EQ(m.movingPlatform.activePlatform.get(), &ground.transform());
        EXPECT_NEAR(m.movingPlatform.platformVelocity.x, 2, 1e-3f);
        EXPECT_NEAR(rig.position().x, ground.transform().position().x, 0.05f);  // riding
        EXPECT_NEAR(m.movement.velocity.x, 0, 0.05f);                         // relative to the ground

        m.inputJump = true;
        rig.fixed(1);
        m.inputJump = false;
        ASSERT_TRUE(m.jumping.jumping);
        const float x0 = rig.position().x;
        rig.fixed(20);
        ASSERT_FALSE(m.grounded);
        EXPECT_NEAR(rig.position().x - x0, c.airDrift, 0.06f);
        EXPECT_NEAR(m.movement.velocity.x, c.airSpeed, 0.05f);
    }
}

TEST_F(MotorTest, TurningGroundCarriesThePositionAndTheHeading) {
    MotorRig rig;
    rig.floor(-10);
    rig.movingGround({0, 0, 0}, 45);  // 45 degrees a second about its centre
    O_CharacterMotor& m = rig.player({2, 0, 0});
    rig.fixed(5);  // settles on it
    const float yaw0 = rig.playerObject->transform().euler().y;
    const Vec3 p0 = rig.position();
    rig.fixed(50);
    EXPECT_TRUE(m.grounded);
    // One second: an eighth of a turn about the centre of the ground, heading included.
    const float a = 45 * shadeon::kDeg2Rad;
    const Vec3 expected{p0.x * std::cos(a) + p0.z * std::sin(a), p0.y, -p0.x * std::sin(a) + p0.z * std::cos(a)};
    EXPECT_NEAR(Vec3::distance(rig.position(), expected), 0, 0.01f);
    EXPECT_NEAR(shadeon::deltaAngle(yaw0, rig.playerObject->transform().euler().y), 45, 0.1f);
    EXPECT_NEAR(horizontalSpeed(m.movement.velocity), 0, 1e-3f);  // riding is not walking
}

// Drops the motor onto ground moving at groundSpeed along x and checks when the ground's
// velocity is taken out of the measured one: one frame after the second fixed step on it.
template <class Motor>
void expectLandingCorrectionTiming(MotorRig& rig, Motor& m, float groundSpeed) {
    int landing = -1;
    int64_t correctionFrame = -1;
    rig.probe().fixed = [&] {
        const int step = rig.probe().fixedSteps;
        if (landing < 0 && m.grounded && m.movingPlatform.activePlatform) landing = step;
        if (landing >= 0 && step == landing + 2) correctionFrame = rig.world.time().frameCount() + 1;
    };
    std::map<int64_t, float> vx;  // at the end of each frame, by frame
    for (int i = 0; i < 60; ++i) {
        rig.frames(1);
        vx[rig.world.time().frameCount()] = m.movement.velocity.x;
    }
    rig.probe().fixed = nullptr;
    ASSERT_GT(landing, 0);
    ASSERT_GT(correctionFrame, 0);
    for (const auto& [frame, v] : vx)
        if (frame < correctionFrame) {
            EXPECT_NEAR(v, 0, 1e-3f) << "frame " << frame;
        }
    EXPECT_NEAR(vx[correctionFrame], -groundSpeed, 1e-3f);
}

TEST_F(MotorTest, LandingCorrectionWaitsForTheNewGroundsVelocity) {
    // The plain motor waits in its own steps, the component in a routine; the timing is one.
    // Static ground (speed 0) leaves the velocity as it was.
    for (const bool component : {false, true})
        for (const float groundSpeed : {2.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << (component ? "component" : "plain") << " motor, ground " << groundSpeed);
            MotorRig rig;
            rig.floor(-10);
            rig.movingGround({groundSpeed, 0, 0});
            if (component) expectLandingCorrectionTiming(rig, rig.componentPlayer({0, 1, 0}), groundSpeed);
            else expectLandingCorrectionTiming(rig, rig.player({0, 1, 0}), groundSpeed);
        }
}

// ---- steps that move nothing, and steps that cannot run

TEST_F(MotorTest, StepsThatMoveNothing) {
    struct Case {
        const char* name;
        bool isOn;
        float timeScale;
        bool useFixedUpdate;
    };
    const Case cases[] = {
        {"switched off", false, 1, true},
        {"game time stopped, frame-step movement", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorRig rig;
        rig.floor();
        O_CharacterMotor& m = rig.player({0, 0, 0});
        m.useFixedUpdate = c.useFixedUpdate;
        m.movement.maxForwardSpeed = 6;
        rig.walk({0, 0, 1});
        rig.seconds(0.5);
        const Vec3 velocity = m.movement.velocity;
        EXPECT_NEAR(velocity.z, 6, 0.05f);  // frame-step movement works as well
        const Vec3 before = rig.position();
        m.isOn = c.isOn;
        rig.world.time().setScale(c.timeScale);
        rig.frames(30);
        EXPECT_NEAR(Vec3::distance(rig.position(), before), 0, 1e-5f);
        EXPECT_TRUE(m.movement.velocity == velocity);
        EXPECT_TRUE(std::isfinite(m.movement.velocity.z));
        EXPECT_TRUE(m.grounded);
        m.isOn = true;
        rig.world.time().setScale(1);
        rig.frames(30);
        EXPECT_GT(rig.position().z - before.z, 2.5f);  // carries on at 6 m/s
    }
}

TEST_F(MotorTest, AStepWithoutTransformOrControllerFails) {
    MotorRig rig;
    rig.floor();
    O_CharacterMotor& m = rig.player({0, 0, 0});
    O_CharacterMotor unadopted;
    EXPECT_THROW(unadopted.onFixedStep(), shadeon::MissingReferenceError);
    O_CharacterMotor halfAdopted;
    halfAdopted.tr = &rig.playerObject->transform();
    bool ran = false;
    rig.owner->beforeFixed = [&] {  // inside a fixed step, where a step has time to move
        ran = true;
        EXPECT_THROW(halfAdopted.onFixedStep(), shadeon::MissingReferenceError);
        EXPECT_NO_THROW(m.onFixedStep());
    };
    rig.fixed(1);
    EXPECT_TRUE(ran);
}


// ---- the component form

// Hears the component motor's messages and notes the motor's state at each.
class MotorMessages : public shadeon::Behaviour {
public:
    struct Heard {
        std::string name;
        bool grounded;
        bool jumping;
        float y;  // the object's height when it arrived
    };
    std::vector<Heard> heard;

    void OnJump() { note("OnJump"); }
    void OnFall() { note("OnFall"); }
    void OnLand() { note("OnLand"); }

    static void describe(shadeon::ClassBuilder<MotorMessages>& c) {
        c.name("MotorMessages").base<shadeon::Behaviour>();
        c.handler("OnJump", &MotorMessages::OnJump).handler("OnFall", &MotorMessages::OnFall);
        c.handler("OnLand", &MotorMessages::OnLand);
    }

private:
    void note(const char* name) {
        const auto* m = object().getComponent<KONGZHI::M_CharacterMotor>();
        heard.push_back({name, m->grounded, m->jumping.jumping, transform().position().y});
    }
};

TEST_F(MotorTest, ComponentMotorSendsJumpFallAndLandMessages) {
    MotorRig rig;
    rig.box("Ledge", {0, -0.5f, 0}, {10, 1, 10});
    rig.floor(-3);
    // A second motor on an object without listeners: its messages reach nobody, without error.
    rig.componentPlayer({-3, 1, 0}, "Quiet");
    KONGZHI::M_CharacterMotor& m = rig.componentPlayer({0, 1, 0});
    auto& messages = rig.playerObject->addComponent<MotorMessages>();
    EXPECT_TRUE(m.tr.get() == &rig.playerObject->transform());
    EXPECT_TRUE(m.controller.get() == rig.cc);

    rig.seconds(1);  // starts in the air: falls, lands
    m.inputJump = true;
    rig.fixed(1);
    m.inputJump = false;
    rig.seconds(1.5);  // up and down again
    m.inputMoveDirection = {0, 0, 1};
    float afterFall = 0;  // the height at the end of the step that left the ledge
    rig.probe().fixed = [&] {
        if (messages.heard.size() == 5 && afterFall == 0) afterFall = rig.position().y;
    };
    rig.seconds(3.5);  // walks off the ledge, lands on the floor below

    std::vector<std::string> names;
    for (const auto& h : messages.heard) names.push_back(h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"OnFall", "OnLand", "OnJump", "OnLand", "OnFall", "OnLand"}));
    ASSERT_EQ(messages.heard.size(), 6u);
    // A jump start: airborne and jumping. A landing: grounded, the jump over.
    EXPECT_FALSE(messages.heard[2].grounded);
    EXPECT_TRUE(messages.heard[2].jumping);
    for (int i : {1, 3, 5}) {
        EXPECT_TRUE(messages.heard[i].grounded);
        EXPECT_FALSE(messages.heard[i].jumping);
    }
    // Walking off: the message comes before the push-down of 0.3 m is undone.
    EXPECT_FALSE(messages.heard[4].grounded);
    EXPECT_NEAR(afterFall - messages.heard[4].y, 0.3f, 1e-4f);
    EXPECT_FALSE(rig.world.log().contains("", shadeon::LogLevel::Error));
}

TEST_F(MotorTest, ComponentMotorsShareClassWideSpeedLimits) {
    MotorRig rig;
    rig.floor();
    KONGZHI::M_CharacterMotor& a = rig.componentPlayer({0, 0, 0}, "A");
    KONGZHI::M_CharacterMotor& b = rig.componentPlayer({5, 0, 0}, "B");
    a.inputMoveDirection = b.inputMoveDirection = {0, 0, 1};
    rig.seconds(1);
    EXPECT_NEAR(a.movement.velocity.z, 3, 0.01f);
    EXPECT_NEAR(b.movement.velocity.z, 3, 0.01f);

    a.movement.maxForwardSpeed = 6;  // as the sprint skill does: for every component motor
    rig.seconds(1);
    EXPECT_NEAR(a.movement.velocity.z, 6, 0.01f);
    EXPECT_NEAR(b.movement.velocity.z, 6, 0.01f);
    EXPECT_FLOAT_EQ(KONGZHI::CharacterMotorMovement::maxForwardSpeed, 6);

    shadeon::resetStaticState();
    EXPECT_FLOAT_EQ(KONGZHI::CharacterMotorMovement::maxForwardSpeed, 3);
    // The plain motor keeps its own limits.
    EXPECT_FLOAT_EQ(O_CharacterMotor{}.movement.maxForwardSpeed, 10);
}

TEST_F(MotorTest, SceneFilesSetTheMotorsFields) {
    shadeon::registerPhysicsClasses();
    registerPlayerClasses();
    shadeon::registerClass<MotorOwner>();
    MotorRig rig;
    rig.world.scenes().setContentRoot(std::string(SHADEON_SOURCE_DIR) + "/tests/game/player/data");
    ASSERT_TRUE(rig.world.scenes().loadSceneNow("MotorData")) << rig.world.log().entries().back().text;
    shadeon::SceneObject* player = rig.world.find("Player");
    ASSERT_NE(player, nullptr);
    shadeon::Transform* camera = &player->transform().find("Camera")->object().transform();

    const auto& c = *player->getComponent<KONGZHI::M_CharacterMotor>();
    EXPECT_FALSE(c.useFixedUpdate);
    EXPECT_FLOAT_EQ(c.movement.gravity, 20);
    EXPECT_FLOAT_EQ(c.movement.maxAirAcceleration, 20);  // not given: the default
    EXPECT_FLOAT_EQ(c.movement.slopeSpeedMultiplier.evaluate(90), 0.5f);
    EXPECT_FLOAT_EQ(c.jumping.baseHeight, 2);
    EXPECT_EQ(c.movingPlatform.movementTransfer, MovementTransferOnJump::PermaLocked);
    EXPECT_FLOAT_EQ(c.sliding.slidingSpeed, 5);
    EXPECT_FLOAT_EQ(c.ladder.timeBuffer, 0.5f);
    EXPECT_FLOAT_EQ(c.waterControls.speed, 3);
    EXPECT_EQ(c.waterControls.camTrans.get(), camera);
    EXPECT_EQ(c.tr.get(), &player->transform());  // taken from its own object

    const O_CharacterMotor& m = player->getComponent<MotorOwner>()->motor;
    EXPECT_FALSE(m.canControl);
    EXPECT_FLOAT_EQ(m.movement.maxForwardSpeed, 6);
    EXPECT_FLOAT_EQ(m.movement.maxSidewaysSpeed, 10);
    EXPECT_FLOAT_EQ(m.jumping.perpAmount, 0.25f);
    EXPECT_EQ(m.movingPlatform.movementTransfer, MovementTransferOnJump::None);
    EXPECT_EQ(m.tr.get(), &player->transform());
    EXPECT_EQ(m.controller.get(), player->getComponent<shadeon::CharacterController>());

    EXPECT_EQ(player->getComponent<M_CheckInWater>()->camObj.get(), camera);
}

}  // namespace
}  // namespace motortest
