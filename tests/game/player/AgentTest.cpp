// The hub-driven player agent: input shaping, look limits, adopting announced motors, running
// their steps behind a guard, ladder entry, pushing loose bodies, damage; and the playground level.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "PlayerLevelFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "player/FPS_Events.h"
#include "player/M_Agent_Regular.h"
#include "player/PlayerController.h"
#include "weapons/O_DamageObj.h"

using namespace shadeon::game;

namespace playertest {
namespace {

using namespace shadeon;
using KONGZHI::M_Agent_Regular;

// Sends movement, rotation and motor changes through FPS_Events, or calls the agent's own methods
// directly, and checks what reaches the motor, the camera holder, the body and other listeners. An
// agent has no current motor until its first frame, in which it announces its own and adopts it
// from that announcement, so most tests run one frame before sending input. Where cases share a
// world, the objects of one case are destroyed before the next. The last test covers
// PlayerController, which adopts its motor in the same way. This helper compares vectors by
// component and names the failing case.
void expectVec(Vec3 actual, Vec3 expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Hears every motor announcement.
struct MotorListener {
    // Holds the announcements in order, with repeats and nulls, so tests can compare the whole
    // sequence. The pointers are not owned.
    std::vector<O_CharacterMotor*> heard;
    void onMotor(O_CharacterMotor* m) { heard.push_back(m); }
};

class AgentTest : public PlayerLevelTest {
protected:
    // A player on the floor with an agent whose pitch and yaw act on its camera holder and root.
    M_Agent_Regular& agent(Vec3 feet = {0, 0, 0}) {
        CharacterController& cc = player(feet);
        // The camera holder is the player's child named "Camera" and the yaw acts on the root, so
        // looking up leaves the body upright.
        M_Agent_Regular& a = cc.object().addComponent<M_Agent_Regular>();
        a.camInfo.camObj = cc.transform().find("Camera");
        a.rotatePlayerInfo.thisTrans = &cc.transform();
        return a;
    }
};

TEST_F(AgentTest, ShapesMovementAndTurnsItIntoTheBodysFrame) {
    struct Case {
        Vec3 input;
        Vec3 shaped;  // in the player's frame
    };
    // The input's length is first capped at 1, then the vector is scaled by that length, which
    // gives finer control near the centre. For (0.3, 0, 0.4) the length is 0.5, so the result is
    // (0.15, 0, 0.2); (3, 0, 4) is first cut to (0.6, 0, 0.8) and then keeps its length of 1.
    const Case cases[] = {
        {{0.5f, 0, 0}, {0.25f, 0, 0}},  // half-way out gives a quarter
        {{3, 0, 4}, {0.6f, 0, 0.8f}},   // beyond length 1 counts as 1
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, -1}, {0, 0, -1}},
        {{0.3f, 0, 0.4f}, {0.15f, 0, 0.2f}},
    };
    floor();
    M_Agent_Regular& a = agent();
    a.transform().setEuler({0, 90, 0});  // facing +x: its right is -z
    frames(1);
    // Input goes to the current motor, so the checks below would mean nothing if the agent had not
    // adopted its own.
    ASSERT_EQ(a.currentMotor, &a.motor);
    for (const Case& c : cases) {
        FPS_Events::InputMovementVector(c.input);
        const std::string what = "input (" + std::to_string(c.input.x) + ", " + std::to_string(c.input.z) + ")";
        expectVec(a.motor.actualInputMoveDirection, c.shaped, 1e-5f, what);
        // At a yaw of 90 degrees a shaped (x, z) becomes (z, -x) in the world, so a push of 0.25
        // to the right points to (0, 0, -0.25).
        expectVec(a.motor.inputMoveDirection, {c.shaped.z, 0, -c.shaped.x}, 1e-5f, what);
        expectVec(M_Agent_Regular::shapeMovement(c.input), c.shaped, 1e-5f, what);
    }
}

TEST_F(AgentTest, PitchStaysWithinItsLimitsAndSteersTheLadder) {
    struct Case {
        Vec2 limits;
        float start;
        std::vector<float> inputs;
        float pitch;
    };
    // The inputs add to the start and each sum is clamped: 55 + 10 is held at 60, while 20 - 5
    // stays 15. Limits in reverse order give the same range, and two zeros allow no pitch at all,
    // unlike the yaw limits, where they mean no limit.
    const Case cases[] = {
        {{-60, 60}, 55, {10}, 60},
        {{-60, 60}, 0, {-100}, -60},
        {{-60, 60}, 0, {20, -5}, 15},
        {{60, -60}, 0, {100}, 60},  // limits written the other way round
        {{0, 0}, 0, {10, -30}, 0},  // the default keeps the view level
    };
    floor();
    M_Agent_Regular& a = agent();
    frames(1);
    Transform& holder = *a.camInfo.camObj;
    for (const Case& c : cases) {
        a.camInfo.minMaxRotation = c.limits;
        // One agent serves all the cases, so the pitch left by the previous one is overwritten
        // here.
        a.camInfo.rotationY = c.start;
        for (float in : c.inputs) FPS_Events::InputRotationVector({0, in, 0});
        EXPECT_FLOAT_EQ(a.camInfo.rotationY, c.pitch) << c.start;
        // Looking up turns the holder about its x axis by the negative pitch.
        EXPECT_TRUE(holder.localRotation() == Quat::euler(-c.pitch, 0, 0)) << c.pitch;
        // The motor's ladder part receives the same negated pitch as the holder, which is how the
        // view direction reaches climbing.
        EXPECT_FLOAT_EQ(a.motor.ladder.camRot, -c.pitch) << c.start;
    }
}

TEST_F(AgentTest, BodyTurnsFreelyWithoutLimitsAndStopsAtThem) {
    struct Case {
        Vec2 limits;
        std::vector<float> inputs;
        float yaw;  // the body's local yaw afterwards, in [0, 360)
    };
    // Yaw accumulates from 0 and is read back between 0 and 360. Without limits 3 × 100 gives 300;
    // with them 60 + 60 stops at 90, -200 stops at -90, read as 270, and 60 - 100 = -40 reads as
    // 320.
    const Case cases[] = {
        {{0, 0}, {100, 100, 100}, 300},
        {{0, 0}, {-30}, 330},
        {{-90, 90}, {60, 60}, 90},
        {{-90, 90}, {-200}, 270},
        {{-90, 90}, {60, -100}, 320},
    };
    floor();
    for (const Case& c : cases) {
        M_Agent_Regular& a = agent();
        a.rotatePlayerInfo.minMaxRotation = c.limits;
        frames(1);
        for (float in : c.inputs) FPS_Events::InputRotationVector({in, 0, 0});
        EXPECT_NEAR(a.transform().localEuler().y, c.yaw, 1e-3f) << c.limits.x << " " << c.limits.y;
        // Removed so that it does not also receive the next case's input, and so that the next
        // agent starts from a yaw of 0.
        world.destroyNow(a.object());
    }
}

TEST_F(AgentTest, AdoptsEveryAnnouncedMotorOnce) {
    floor();
    MotorListener other;
    // Added before the agent exists, so that its very first announcement is heard.
    FPS_Events::OnChangeCharacterMotor.add(&other, &MotorListener::onMotor);
    M_Agent_Regular& a = agent();
    EXPECT_EQ(a.currentMotor, nullptr);
    frames(1);
    // Before its first frame the agent announces its own motor to everyone, itself included.
    ASSERT_EQ(other.heard, std::vector<O_CharacterMotor*>{&a.motor});
    EXPECT_EQ(a.currentMotor, &a.motor);
    // Adopting a motor also hands it the agent's transform and character controller; the motor
    // does not find them itself.
    EXPECT_EQ(a.motor.tr.get(), &a.transform());
    EXPECT_EQ(a.motor.controller.get(), a.object().getComponent<CharacterController>());

    // Another motor (as the crouch button's): adopted, given the agent's transform and controller,
    // and from now on the one that movement input reaches.
    O_CharacterMotor crouching;
    FPS_Events::ChangeCharacterMotor(&crouching);
    EXPECT_EQ(a.currentMotor, &crouching);
    EXPECT_EQ(crouching.tr.get(), &a.transform());
    EXPECT_EQ(crouching.controller.get(), a.motor.controller.get());
    // A full push has length 1 and the agent is not turned, so shaping and rotation leave the
    // vector unchanged and it can be compared exactly.
    FPS_Events::InputMovementVector({0, 0, 1});
    EXPECT_EQ(crouching.inputMoveDirection, (Vec3{0, 0, 1}));
    EXPECT_EQ(a.motor.inputMoveDirection, Vec3::zero());

    // The current motor announced again changes nothing.
    crouching.tr = nullptr;
    // The transform was cleared as a probe: adopting the motor a second time would fill it in
    // again.
    FPS_Events::ChangeCharacterMotor(&crouching);
    EXPECT_EQ(crouching.tr.get(), nullptr);

    // Without a motor the agent announces its own again in its next frame.
    FPS_Events::ChangeCharacterMotor(nullptr);
    EXPECT_EQ(a.currentMotor, nullptr);
    frames(1);
    EXPECT_EQ(a.currentMotor, &a.motor);
    // The second announcement of the crouching motor is still broadcast to the other listener; it
    // is the agent that ignores the repeat. The null is passed on too, followed by the agent's own
    // motor.
    EXPECT_EQ(other.heard, (std::vector<O_CharacterMotor*>{&a.motor, &crouching, &crouching, nullptr, &a.motor}));

    // A disabled agent hears nothing; enabled again, it listens again.
    a.setEnabled(false);
    FPS_Events::ChangeCharacterMotor(&crouching);
    FPS_Events::InputMovementVector({1, 0, 0});
    // While disabled, the agent keeps the motor it had and drops the input as well as the
    // announcement.
    EXPECT_EQ(a.currentMotor, &a.motor);
    EXPECT_EQ(a.motor.inputMoveDirection, Vec3::zero());
    a.setEnabled(true);
    FPS_Events::ChangeCharacterMotor(&crouching);
    EXPECT_EQ(a.currentMotor, &crouching);
}

TEST_F(AgentTest, RunsTheMotorAndDiscardsItsErrors) {
    floor();
    M_Agent_Regular& a = agent();
    frames(1);
    const Vec3 start = a.transform().position();
    FPS_Events::InputMovementVector({0, 0, 1});
    // The direction is sent once and the motor keeps using it, so the character goes on walking
    // through all these frames.
    frames(60);
    const Vec3 walked = a.transform().position() - start;
    EXPECT_GT(walked.z, 3) << "the motor's steps move the character";
    EXPECT_NEAR(walked.x, 0, 1e-3f);
    EXPECT_NEAR(a.transform().position().y, start.y, 0.02f);

    // A motor left without its controller fails in every step: the agent swallows it.
    O_CharacterMotor broken;
    // The announcement has to come first, because adopting the motor gives it a controller, and
    // the next line then takes that away.
    FPS_Events::ChangeCharacterMotor(&broken);
    broken.controller = nullptr;
    broken.useFixedUpdate = false;  // the frame step fails too
    // Cleared so that the count below covers just the frames run with the broken motor.
    world.log().clear();
    FPS_Events::InputMovementVector({0, 0, 1});
    const Vec3 before = a.transform().position();
    frames(30);
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
    EXPECT_EQ(a.transform().position(), before);
}

TEST_F(AgentTest, OnlyAnObjectNamedExactlyLadderStartsClimbing) {
    struct Case {
        const char* name;
        bool climbs;
    };
    // The name must match in full and in case, so longer names containing "Ladder" do not count
    // either.
    const Case cases[] = {{"Ladder", true}, {"ladder", false}, {"LADDER", false}, {"Ladder2", false}, {"Rope Ladder", false}};
    for (const Case& c : cases) {
        floor();
        box(c.name, {0, 3, 2.1f}, {2, 6, 0.2f});  // a 6 m board whose face is at z = 2
        M_Agent_Regular& a = agent();
        // The default limits of zero would hold the view level, and the climb below depends on
        // looking up.
        a.camInfo.minMaxRotation = {-60, 60};
        frames(1);
        FPS_Events::InputMovementVector({0, 0, 1});
        bool touched = false;
        // Stops at the first contact with the ladder. The other boards use up all 120 frames,
        // which gives the player time to reach them before the check says they are not ladders.
        for (int i = 0; i < 120 && !touched; ++i) {
            frames(1);
            touched = a.motor.ladder.IsOnLadder();
        }
        EXPECT_EQ(touched, c.climbs) << c.name;
        if (c.climbs) {
            // Looking up while pushing into it climbs.
            FPS_Events::InputRotationVector({0, 10, 0});
            const float y0 = a.transform().position().y;
            // The forward push sent before the loop is still in effect, so looking up is the one
            // new input that turns it into a climb.
            frames(20);
            EXPECT_GT(a.transform().position().y, y0 + 1) << c.name;
        }
        // Each case builds its own floor, player and board, so the old ones go first. Otherwise a
        // lookup by name could find a leftover, or an earlier board could stand in the way.
        for (const char* n : {"Floor", "Player", c.name})
            if (SceneObject* o = world.find(n)) world.destroyNow(*o);
    }
}

TEST_F(AgentTest, PushesOnlyLooseBodiesAndNotWhenStampingDown) {
    struct Case {
        const char* what;
        bool kinematic;
        Vec3 moveDirection;
        Vec3 velocity;  // given to the body
    };
    // The body gets twice the horizontal part of the move direction and the vertical part is
    // dropped, so (0, 0.6, 0.8) gives (0, 0, 1.6). A downward part of exactly -0.3 still pushes,
    // while -0.31 does not.
    const Case cases[] = {
        {"walking into it", false, {0.6f, 0, 0.8f}, {1.2f, 0, 1.6f}},
        {"walking up onto it", false, {0, 0.6f, 0.8f}, {0, 0, 1.6f}},
        {"slightly downward", false, {0.8f, -0.3f, 0.52f}, {1.6f, 0, 1.04f}},
        {"steeply downward", false, {0.8f, -0.31f, 0.51f}, {0, 0, 0}},
        {"kinematic", true, {0, 0, 1}, {0, 0, 0}},
    };
    M_Agent_Regular& a = agent({0, 0, 0});
    frames(1);
    for (const Case& c : cases) {
        // The crate hangs well above the agent, so its velocity can come from the hand-made
        // contact alone.
        BoxCollider& crate = box("Crate", {0, 10, 3}, {1, 1, 1});
        RigidBody& body = crate.object().addComponent<RigidBody>();
        // With gravity off and no frame run after the contact, the velocity read below is exactly
        // what the push gave.
        body.setUseGravity(false);
        body.setKinematic(c.kinematic);
        ControllerHit hit;
        hit.controller = a.object().getComponent<CharacterController>();
        hit.collider = &crate;
        hit.rigidBody = &body;
        hit.transform = &crate.transform();
        hit.point = {0, 10, 2.5f};
        hit.normal = {0, 0, -1};
        hit.moveDirection = c.moveDirection;
        a.onControllerContact(hit);
        expectVec(body.velocity(), c.velocity, 1e-5f, c.what);
        world.destroyNow(crate.object());
    }
}

TEST_F(AgentTest, ForwardsContactsToTheCurrentMotor) {
    M_Agent_Regular& a = agent();
    O_CharacterMotor m;
    // Called directly on the agent, and before any frame, so the agent's own motor was never
    // adopted and must stay untouched.
    a.ChangeCharacterMotor(&m);
    BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {4, 1, 4});
    ControllerHit hit;
    hit.collider = &ground;
    hit.transform = &ground.transform();
    hit.point = {0, 0, 0};
    // A sloped normal differs from both zero and straight up, so it must have come from this
    // contact.
    hit.normal = Vec3{0, 1, 1}.normalized();
    hit.moveDirection = {0, -1, 0};
    a.onControllerContact(hit);
    EXPECT_EQ(m.groundNormal, hit.normal);
    EXPECT_EQ(m.movingPlatform.hitPlatform.get(), &ground.transform());
    EXPECT_EQ(a.motor.groundNormal, Vec3::zero());
}

TEST_F(AgentTest, DamageLowersHealthAndAnnouncesIt) {
    struct Case {
        int health;
        int damage;
        int after;
    };
    // Health may fall below zero, as in 10 - 25 = -15, and negative damage raises it, even past
    // the starting 100. At the ends of the int range the result stops instead of wrapping: INT_MIN
    // + 5 - 10 gives INT_MIN.
    const Case cases[] = {{100, 30, 70}, {10, 25, -15}, {100, -20, 120}, {INT_MIN + 5, 10, INT_MIN}, {INT_MAX - 1, -5, INT_MAX}};
    struct HealthListener {
        std::vector<int> heard;
        void onHealth(int h) { heard.push_back(h); }
    } listener;
    FPS_Events::OnChangePlayerHealth.add(&listener, &HealthListener::onHealth);
    for (const Case& c : cases) {
        PlayerStats stats;
        EXPECT_EQ(stats.healthPoints, 100);
        stats.healthPoints = c.health;
        game::O_DamageObj damage;
        damage.damageInfo.damage = c.damage;
        listener.heard.clear();
        stats.TakeDamage(damage);
        EXPECT_EQ(stats.healthPoints, c.after) << c.health << " - " << c.damage;
        // One hit makes exactly one announcement, and it carries the health after the damage, not
        // the amount lost.
        EXPECT_EQ(listener.heard, std::vector<int>{c.after}) << c.health << " - " << c.damage;
    }
}

TEST_F(AgentTest, PlayerControllerSwitchesItsCameraOnBeforeItsFirstFrame) {
    floor();
    CharacterController& cc = player({0, 0, 0});
    SceneObject& camera = cc.transform().find("Camera")->object();
    // The camera starts switched off, so its being active later is the controller's doing.
    camera.setActive(false);
    PlayerController& pc = cc.object().addComponent<PlayerController>();
    pc.playerCamera = &camera;
    // Neither adding the component nor assigning the camera switches it on; that waits for the
    // first frame.
    EXPECT_FALSE(camera.activeSelf());
    frames(1);
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_EQ(pc.currentMotor, &pc.motor);
    // A player controller without a camera object still adopts its motor.
    world.destroyNow(cc.object());
    // The first player is destroyed before this one is made, so the two controllers never listen
    // for announcements together.
    CharacterController& bare = player({0, 0, 0});
    PlayerController& pc2 = bare.object().addComponent<PlayerController>();
    frames(1);
    EXPECT_EQ(pc2.currentMotor, &pc2.motor);
    // An unset camera object must not put an error in the log, in addition to not stopping the
    // motor from being adopted.
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace playertest
