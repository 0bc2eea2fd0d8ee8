// The self-contained agent: its movement shaping against the hub-driven agent's, its touch
// zones in the GAMESENES2 level on four screens, the look scaled to the screen, its fingers,
// crouching under a ceiling, its control mode by platform, and keyboard and mouse.
#include <cmath>
#include <string>
#include <vector>

#include "AgentRig.h"
#include "player/FPS_Events.h"
#include "player/M_AgentControl.h"
#include "player/M_Agent_Regular.h"
#include "player/M_CharacterMotor.h"
#include "player/M_GenericCamera.h"
#include "render/Renderer.h"

namespace agenttest {
namespace {

using namespace shadeon;
using namespace shadeon::game;
using game::M_AgentControl;

void expectVec(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A generic camera that keeps what the agent hands it.
class RecordingCamera : public M_GenericCamera {
public:
    std::vector<Vec3> moves, rotations;
    std::vector<float> speeds;
    void InputVectorMove(Vec3 v) override { moves.push_back(v); }
    void InputVectorRot(Vec3 v) override { rotations.push_back(v); }
    void MovementSpeed(float s) override { speeds.push_back(s); }
    static void describe(ClassBuilder<RecordingCamera>& c) { c.name("RecordingCamera").base<M_GenericCamera>(); }
};

class AgentControlTest : public AgentRigTest {
protected:
    // GAMESENES2, loaded and not yet started.
    M_AgentControl& level() {
        EXPECT_TRUE(world.scenes().loadSceneNow("GAMESENES2")) << ::testing::PrintToString(logLines());
        player = world.find("Player");
        return *player->getComponent<M_AgentControl>();
    }
    KONGZHI::M_CharacterMotor& motor() { return *player->getComponent<KONGZHI::M_CharacterMotor>(); }
    // The screen point at fractions of the current screen.
    Vec2 at(float fx, float fy) const {
        return {std::round(fx * static_cast<float>(device.width)), std::round(fy * static_cast<float>(device.height))};
    }
    void touchFrame(int finger, TouchPhase phase, Vec2 where, Vec2 delta = {}) {
        device.touch(finger, phase, where, delta);
        frames(1);
        device.touches.clear();
    }

    SceneObject* player = nullptr;
};

TEST_F(AgentControlTest, ShapesMovementAsTheHubDrivenAgentDoes) {
    struct Case {
        Vec3 input;
        Vec3 shaped;  // in the body's frame
    };
    const Case cases[] = {
        {{0.5f, 0, 0}, {0.25f, 0, 0}},       // half-way out gives a quarter
        {{3, 0, 4}, {0.6f, 0, 0.8f}},        // beyond length 1 counts as 1
        {{0, 0, 0}, {0, 0, 0}},              // zero stays zero
        {{0.3f, 0, -0.4f}, {0.15f, 0, -0.2f}},
        {{-1, 0, 1}, {-0.70710677f, 0, 0.70710677f}},
        {{0, 0, 0.1f}, {0, 0, 0.01f}},
    };
    // The hub-driven agent, and the self-contained one with a generic camera beside it.
    SceneObject& hubBody = world.createObject("HubBody");
    hubBody.addComponent<CharacterController>();
    KONGZHI::M_Agent_Regular& hub = hubBody.addComponent<KONGZHI::M_Agent_Regular>();
    SceneObject& body = world.createObject("Body", nullptr);
    body.transform().setPosition({5, 0, 0});
    body.setActive(false);
    body.addComponent<CharacterController>();
    KONGZHI::M_CharacterMotor& componentMotor = body.addComponent<KONGZHI::M_CharacterMotor>();
    RecordingCamera& cam = body.addComponent<RecordingCamera>();
    M_AgentControl& ctrl = body.addComponent<M_AgentControl>();
    body.setActive(true);
    frames(1);
    ASSERT_NE(hub.currentMotor, nullptr);
    for (const float yaw : {0.0f, 90.0f, 215.0f}) {
        hubBody.transform().setEuler({0, yaw, 0});
        body.transform().setEuler({0, yaw, 0});
        for (const Case& c : cases) {
            const std::string what = ::testing::PrintToString(std::vector<float>{yaw, c.input.x, c.input.z});
            FPS_Events::InputMovementVector(c.input);
            cam.moves.clear();
            cam.speeds.clear();
            ctrl.MoveCharacter(c.input);
            const Vec3 world = body.transform().rotation() * c.shaped;
            expectVec(hub.currentMotor->inputMoveDirection, world, what + " hub");
            expectVec(componentMotor.inputMoveDirection, world, what + " self-contained");
            ASSERT_EQ(cam.moves.size(), 1u);
            expectVec(cam.moves[0], c.shaped, what + " camera");
            ASSERT_EQ(cam.speeds.size(), 1u);
            EXPECT_NEAR(cam.speeds[0], c.shaped.length(), 1e-5f) << what;
            // This agent leaves the body-frame input alone.
            expectVec(componentMotor.actualInputMoveDirection, Vec3::zero(), what);
        }
    }
}

class AgentControlPhoneTest : public AgentControlTest {
protected:
    AgentControlPhoneTest() : AgentControlTest() { standard.world().app().setPlatform(Platform::Android); }
};

TEST_F(AgentControlPhoneTest, EveryZoneTakesItsFingerOnFourScreens) {
    enum class Takes { DPad, Fire, Jump, Crouch, Look, Nothing };
    struct Zone {
        const char* name;
        float fx, fy;  // fractions of the screen
        Takes takes;
    };
    const Zone zones[] = {
        {"movement", 0.1625f, 0.225f, Takes::DPad}, {"fire", 0.91f, 0.42f, Takes::Fire},
        {"jump", 0.854375f, 0.14f, Takes::Jump},     {"crouch", 0.75875f, 0.14f, Takes::Crouch},
        {"sprint", 0.663125f, 0.14f, Takes::Nothing}, {"weapon switch", 0.5675f, 0.14f, Takes::Nothing},
        {"open screen", 0.625f, 0.74f, Takes::Look},  {"upper left", 0.3f, 0.9f, Takes::Look},
    };
    M_AgentControl& ctrl = level();
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1280, 720}, std::pair{960, 640}}) {
        device.width = w;
        device.height = h;
        frames(2);  // the zones are pinned again after a resize
        ASSERT_EQ(ctrl.controls, M_AgentControl::ControlType::Mobile);
        for (const Zone& z : zones) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << " " << z.name);
            const bool wasCrouching = ctrl.isCrouching;
            touchFrame(3, TouchPhase::Began, at(z.fx, z.fy));
            EXPECT_EQ(ctrl.finger_dPad, z.takes == Takes::DPad ? 3 : 1111);
            EXPECT_EQ(ctrl.finger_fireBtn, z.takes == Takes::Fire ? 3 : 1111);
            EXPECT_EQ(ctrl.finger_jumpBtn, z.takes == Takes::Jump ? 3 : 1111);
            EXPECT_EQ(ctrl.finger_rotateControls, z.takes == Takes::Look ? 3 : 1111);
            EXPECT_EQ(ctrl.isCrouching != wasCrouching, z.takes == Takes::Crouch);
            touchFrame(3, TouchPhase::Ended, at(z.fx, z.fy));
            EXPECT_EQ(ctrl.finger_dPad, 1111);
            EXPECT_EQ(ctrl.finger_fireBtn, 1111);
            EXPECT_EQ(ctrl.finger_jumpBtn, 1111);
            EXPECT_EQ(ctrl.finger_rotateControls, 1111);
            if (ctrl.isCrouching) ctrl.Crouch();  // stand again (nothing above the spawn)
        }
    }
}

TEST_F(AgentControlPhoneTest, TheLookFingerTurnsByPixelsMeasuredOnA960By640Screen) {
    struct Case {
        int w, h;
        Vec2 delta;
        float yaw, pitch;  // [Unit: degrees]
    };
    const Case cases[] = {
        {1920, 1080, {30, 0}, 5, 0},                // 30 / (3 x 2)
        {800, 480, {30, 0}, 12, 0},                 // 30 / (3 x 800/960)
        {1920, 1080, {0, 27}, 0, 27 / (3 * 1.6875f)},
        {960, 640, {-12, -9}, -4, -3},
    };
    M_AgentControl& ctrl = level();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        device.width = c.w;
        device.height = c.h;
        frames(2);
        const Quat before = player->transform().rotation();
        const float pitchBefore = ctrl.rotationY;
        const Vec2 start = at(0.625f, 0.74f);
        touchFrame(1, TouchPhase::Began, start);
        touchFrame(1, TouchPhase::Moved, start + c.delta, c.delta);
        touchFrame(1, TouchPhase::Ended, start + c.delta);
        const Quat turn = before.inverse() * player->transform().rotation();
        float yaw = turn.toEuler().y;
        if (yaw > 180) yaw -= 360;
        EXPECT_NEAR(yaw, c.yaw, 1e-3f);
        EXPECT_NEAR(ctrl.rotationY - pitchBefore, c.pitch, 1e-3f);
    }
}

TEST_F(AgentControlPhoneTest, FingersKeepTheirZonesAndLiftingThemStopsMovementAndLook) {
    M_AgentControl& ctrl = level();
    RecordingCamera& cam = player->addComponent<RecordingCamera>();
    ctrl.camComp = &cam;
    frames(2);
    const Vec2 pad = at(0.1625f, 0.225f);
    device.touches = {{0, pad, {}, 0, TouchPhase::Began, 1}};
    frames(1);
    // Half the pad radius to the right and the whole radius forward.
    device.touches = {{0, pad + Vec2{50, 100}, {50, 100}, 0, TouchPhase::Moved, 1}};
    frames(1);
    expectVec(motor().inputMoveDirection, Vec3{0.5f, 0, 1}.normalized() * 1, "walking");
    // A second finger on the movement zone is ignored, and does not look either.
    device.touches = {{0, pad + Vec2{50, 100}, {}, 0, TouchPhase::Stationary, 1},
                      {1, pad + Vec2{-40, 0}, {}, 0, TouchPhase::Began, 1}};
    frames(1);
    EXPECT_EQ(ctrl.finger_dPad, 0);
    EXPECT_EQ(ctrl.finger_rotateControls, 1111);
    expectVec(motor().inputMoveDirection, Vec3{0.5f, 0, 1}.normalized(), "still walking");
    // A look finger, then both lifted: the character stops and the look sends a zero turn.
    const Vec2 open = at(0.625f, 0.74f);
    device.touches = {{0, pad + Vec2{50, 100}, {}, 0, TouchPhase::Stationary, 1},
                      {1, pad + Vec2{-40, 0}, {}, 0, TouchPhase::Ended, 1},
                      {2, open, {}, 0, TouchPhase::Began, 1}};
    frames(1);
    EXPECT_EQ(ctrl.finger_rotateControls, 2);
    device.touches = {{0, pad + Vec2{50, 100}, {}, 0, TouchPhase::Ended, 1}, {2, open, {}, 0, TouchPhase::Ended, 1}};
    cam.rotations.clear();
    frames(1);
    expectVec(motor().inputMoveDirection, Vec3::zero(), "stopped");
    EXPECT_EQ(ctrl.dPadDown, Vec2{});
    ASSERT_FALSE(cam.rotations.empty());
    expectVec(cam.rotations.back(), Vec3::zero(), "look released");
    EXPECT_EQ(ctrl.finger_dPad, 1111);
    EXPECT_EQ(ctrl.finger_rotateControls, 1111);
}

TEST_F(AgentControlTest, StandingUpIsRefusedUnderTheLintel) {
    M_AgentControl& ctrl = level();
    frames(2);
    const float standing = player->transform().position().y;
    ctrl.Crouch();
    frames(30);
    ASSERT_TRUE(ctrl.isCrouching);
    // The capsule shrinks from 2 m to 1 m about its centre: the body sinks by half a metre.
    const float crouched = player->transform().position().y;
    EXPECT_NEAR(standing - crouched, 0.5f, 0.01f);
    // Under the lintel of the opening (its underside 1.5 m up) the way up is blocked.
    player->transform().setPosition({0, crouched, 8});
    frames(1);
    ctrl.Crouch();
    frames(30);
    EXPECT_TRUE(ctrl.isCrouching);
    EXPECT_NEAR(player->transform().position().y, crouched, 0.01f);
    // Beyond the wall it stands up.
    player->transform().setPosition({0, crouched, 12});
    frames(1);
    ctrl.Crouch();
    frames(30);
    EXPECT_FALSE(ctrl.isCrouching);
    EXPECT_NEAR(player->transform().position().y, standing, 0.01f);
}

TEST_F(AgentControlTest, APhoneAlwaysPlaysOnTheZonesAComputerAsTheSceneSays) {
    using CT = M_AgentControl::ControlType;
    struct Case {
        Platform platform;
        CT sceneValue, expected;
    };
    const Case cases[] = {
        {Platform::Desktop, CT::Computer, CT::Computer},
        {Platform::Desktop, CT::Mobile, CT::Mobile},
        {Platform::Android, CT::Computer, CT::Mobile},
        {Platform::IPhone, CT::Computer, CT::Mobile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << platformName(c.platform) << " " << static_cast<int>(c.sceneValue));
        world.app().setPlatform(c.platform);
        M_AgentControl& ctrl = level();
        ctrl.controls = c.sceneValue;
        frames(1);
        EXPECT_EQ(ctrl.controls, c.expected);
        const bool zonesOn = c.expected == CT::Mobile;
        for (const char* zone : {"Fire", "DPad", "SwitchWeapon", "Jump", "Sprint", "Crouch"})
            EXPECT_EQ(world.find(std::string("AgentControls/") + zone) != nullptr, zonesOn) << zone;
        // The movement graphic stays hidden: switched off on a computer, its mesh off on the zones.
        SceneObject* knob = world.find("AgentControls/Knob");
        if (zonesOn) {
            ASSERT_NE(knob, nullptr);
            EXPECT_FALSE(knob->getComponent<Renderer>()->enabled());
        } else {
            EXPECT_EQ(knob, nullptr);
        }
    }
}

TEST_F(AgentControlTest, TheKeyboardWalksJumpsAndCrouchesAndTheMouseLooks) {
    M_AgentControl& ctrl = level();
    frames(2);
    device.held = {Key::W, Key::Space};
    frames(30);
    EXPECT_TRUE(motor().inputJump);
    EXPECT_GT(player->transform().position().z, 0.5f);
    device.held = {Key::C};  // held for several frames: one toggle
    frames(5);
    EXPECT_TRUE(ctrl.isCrouching);
    EXPECT_FALSE(motor().inputJump);
    device.held.clear();
    frames(1);
    device.mouseMotion = {10, 4};  // "Mouse X" and "Mouse Y" read 0.1 per pixel, times 15
    frames(1);
    EXPECT_NEAR(player->transform().euler().y, 15, 1e-3f);
    EXPECT_NEAR(ctrl.rotationY, 6, 1e-3f);
    EXPECT_NEAR(world.find("Player/Camera")->transform().localEuler().x, 354, 1e-3f);
    EXPECT_NEAR(motor().ladder.camRot, -6, 1e-3f);
}

}  // namespace
}  // namespace agenttest
