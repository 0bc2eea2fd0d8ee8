// The jump, crouch, sprint and door buttons: what each writes to the character motors for
// touches routed by the input hub and for the input buttons on a computer, and the motor
// announcements the crouch button makes on the kit event hub.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ButtonRig.h"
#include "core/Application.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/Btn_Crouch.h"
#include "input/Btn_DOOR.h"
#include "input/Btn_Jump.h"
#include "input/Btn_Sprint.h"
#include "input/FPS_Input.h"
#include "input/InputBackend.h"
#include "input/InputSystem.h"
#include "input/RawInput.h"
#include "physics/Physics.h"
#include "player/FPS_Events.h"
#include "player/M_Agent_Regular.h"
#include "player/O_CharacterMotor.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"

using namespace shadeon::game;

namespace {

using shadeon::Key;
using shadeon::Touch;
using shadeon::TouchPhase;
using shadeon::Vec2;
using shadeon::Vec3;
using ::testing::ElementsAre;

// Every motor announced on the kit event hub, in order.
struct Announcements {
    std::vector<O_CharacterMotor*> motors;
    void onChange(O_CharacterMotor* m) { motors.push_back(m); }
};


shadeon::InputConfig actionConfig() {
    shadeon::InputConfig c;
    c.buttons = {{"Jump", {Key::Space}, {}}, {"Crouch", {Key::C}, {}}, {"DOOR", {Key::E}, {}}};
    return c;
}

class ActionButtonsTest : public inputtest::ButtonRigTest {
protected:
    ActionButtonsTest() : ButtonRigTest(actionConfig()) {}
    void SetUp() override {
        ButtonRigTest::SetUp();
        FPS_Events::OnChangeCharacterMotor.add(&announced, &Announcements::onChange);
    }

    // Where the camera shows the centre of the quad at x. [Unit: px]
    Vec2 at(float x) const {
        const Vec3 p = cam->worldToScreenPoint({x, 0, 0});
        return {p.x, p.y};
    }
    static Touch touch(TouchPhase phase, Vec2 position, int finger = 2) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = position;
        return t;
    }
    void frame(std::vector<Touch> touches = {}) {
        device.touches = std::move(touches);
        world.step(1.0 / 60.0);
    }
    void tap(float x) {
        frame({touch(TouchPhase::Began, at(x))});
        frame({touch(TouchPhase::Ended, at(x))});
    }
    void phone() { world.app().setPlatform(shadeon::Platform::Android); }

    Announcements announced;
};

TEST_F(ActionButtonsTest, JumpHoldsTheJumpInputOfTheAnnouncedMotorWhileTheFingerIsDown) {
    phone();
    Btn_Jump& jump = button<Btn_Jump>(0);
    const Vec2 p = at(0);

    // No motor announced yet: the touch is taken and nothing fails.
    frame({touch(TouchPhase::Began, p)});
    frame({touch(TouchPhase::Ended, p)});
    EXPECT_EQ(jump.currentMotor(), nullptr);

    O_CharacterMotor motor;
    FPS_Events::ChangeCharacterMotor(&motor);
    frame({touch(TouchPhase::Began, p)});
    EXPECT_TRUE(motor.inputJump);
    EXPECT_EQ(jump.btnInfo.fingerId, 2);
    // Every hold report writes it again, resting or moving.
    for (TouchPhase phase : {TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Stationary}) {
        motor.inputJump = false;
        frame({touch(phase, p)});
        EXPECT_TRUE(motor.inputJump);
    }
    frame({touch(TouchPhase::Ended, p)});
    EXPECT_FALSE(motor.inputJump);
    EXPECT_EQ(jump.btnInfo.fingerId, FPS_Input::kFreeFinger);
}

TEST_F(ActionButtonsTest, OnAComputerJumpFollowsTheJumpButtonEveryFrame) {
    Btn_Jump& jump = button<Btn_Jump>(0);
    O_CharacterMotor motor;
    FPS_Events::ChangeCharacterMotor(&motor);
    ASSERT_EQ(jump.currentMotor(), &motor);
    for (bool held : {true, true, false, true, false}) {
        device.held = held ? std::vector<Key>{Key::Space} : std::vector<Key>{};
        frame();
        EXPECT_EQ(motor.inputJump, held);
    }
}

// A jump held when the button goes away is released, and the button stops following the hub.
TEST_F(ActionButtonsTest, DisablingJumpReleasesTheJumpAndStopsFollowingMotors) {
    phone();
    Btn_Jump& jump = button<Btn_Jump>(0);
    O_CharacterMotor motor, other;
    FPS_Events::ChangeCharacterMotor(&motor);
    frame({touch(TouchPhase::Began, at(0))});
    ASSERT_TRUE(motor.inputJump);

    jump.object().setActive(false);
    EXPECT_FALSE(motor.inputJump);
    FPS_Events::ChangeCharacterMotor(&other);
    EXPECT_EQ(jump.currentMotor(), &motor);

    jump.object().setActive(true);
    FPS_Events::ChangeCharacterMotor(&other);
    EXPECT_EQ(jump.currentMotor(), &other);
}

// Motors live inside components: when the owner goes first (a scene torn down), the buttons that
// followed its announcements let go of it instead of writing through a dangling pointer.
TEST_F(ActionButtonsTest, ButtonsLetGoOfAMotorThatIsGone) {
    phone();
    Btn_Jump& jump = button<Btn_Jump>(0);
    auto motor = std::make_unique<O_CharacterMotor>();
    FPS_Events::ChangeCharacterMotor(motor.get());
    frame({touch(TouchPhase::Began, at(0))});
    ASSERT_EQ(jump.currentMotor(), motor.get());
    motor.reset();
    EXPECT_EQ(jump.currentMotor(), nullptr);
    jump.object().setActive(false);  // releasing the jump touches nothing
    // A copied motor is a motor of its own.
    O_CharacterMotor original;
    FPS_Events::ChangeCharacterMotor(&original);
    jump.object().setActive(true);
    FPS_Events::ChangeCharacterMotor(&original);
    {
        O_CharacterMotor copy = original;
        FPS_Events::ChangeCharacterMotor(&copy);
        EXPECT_EQ(jump.currentMotor(), &copy);
    }
    EXPECT_EQ(jump.currentMotor(), nullptr);
}

class CrouchButtonTest : public ActionButtonsTest {
protected:
    // A 2 m capsule standing on a floor whose top is at y = 0, a camera holder at local height
    // 0.5, and the crouch button at x = 0 wired to them, with two distinct button materials.
    Btn_Crouch& crouchButton() {
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        shadeon::SceneObject& player = world.createObject("Player");
        player.transform().setPosition({0, 1.08f, 20});
        world.createObject("Camera", &player.transform()).transform().setLocalPosition({0, 0.5f, 0});
        contr = &player.addComponent<shadeon::CharacterController>();
        return button<Btn_Crouch>(0, [&](Btn_Crouch& b) {
            b.object().addComponent<shadeon::MeshRenderer>();
            b.crouchBtn.crouchingGraphic = crouching;
            b.crouchBtn.standingGraphic = standing;
            b.crouchControl.speed = 1;
            b.crouchControl.playerObj = &player.transform();
            b.crouchControl.mainObj = player.transform().find("Camera");
            b.crouchControl.contr = contr;
        });
    }
    void box(const std::string& name, Vec3 centre, Vec3 size) {
        shadeon::SceneObject& o = world.createObject(name);
        o.transform().setPosition(centre);
        o.addComponent<shadeon::BoxCollider>().setSize(size);
    }
    shadeon::MaterialPtr shown(Btn_Crouch& b) const { return b.object().getComponent<shadeon::Renderer>()->sharedMaterial(); }

    // Two distinct materials; the button is told them apart by identity.
    shadeon::MaterialPtr crouching = shadeon::makeMaterial();
    shadeon::MaterialPtr standing = shadeon::makeMaterial();
    shadeon::CharacterController* contr = nullptr;
    O_CharacterMotor standingMotor;
};

TEST_F(CrouchButtonTest, TapsSwapToTheCrouchMotorAndBackWithTheirMaterials) {
    phone();
    Btn_Crouch& crouch = crouchButton();
    FPS_Events::ChangeCharacterMotor(&standingMotor);  // as the player agent does when it starts
    announced.motors.clear();
    standingMotor.inputMoveDirection = {0, 0, 1};
    crouch.crouchMotor.inputMoveDirection = {1, 0, 0};

    tap(0);
    EXPECT_TRUE(crouch.crouchControl.isCrouching);
    EXPECT_THAT(announced.motors, ElementsAre(&crouch.crouchMotor));
    EXPECT_EQ(crouch.crouchMotor.inputMoveDirection, Vec3::zero());
    EXPECT_EQ(shown(crouch), crouching);
    EXPECT_FLOAT_EQ(contr->height(), 1);  // eased in the frame step
    // Its own announcement is not taken for the motor to return to.
    EXPECT_EQ(crouch.previousMotor(), &standingMotor);

    tap(0);
    EXPECT_FALSE(crouch.crouchControl.isCrouching);
    EXPECT_THAT(announced.motors, ElementsAre(&crouch.crouchMotor, &standingMotor));
    EXPECT_EQ(standingMotor.inputMoveDirection, Vec3::zero());
    EXPECT_EQ(shown(crouch), standing);
    EXPECT_FLOAT_EQ(contr->height(), 2);
}

TEST_F(CrouchButtonTest, UnderALowCeilingTheButtonStaysCrouched) {
    phone();
    Btn_Crouch& crouch = crouchButton();
    FPS_Events::ChangeCharacterMotor(&standingMotor);
    tap(0);
    box("Beam", {0, 1.75f, 20}, {4, 0.5f, 4});  // underside at 1.5 m: room to crouch, not to stand
    announced.motors.clear();

    tap(0);
    EXPECT_TRUE(crouch.crouchControl.isCrouching);
    EXPECT_THAT(announced.motors, ElementsAre(&crouch.crouchMotor));
    EXPECT_EQ(shown(crouch), crouching);
    EXPECT_EQ(crouch.previousMotor(), &standingMotor);
    EXPECT_FLOAT_EQ(contr->height(), 1);
}

// Crouching before anyone announced a motor: there is nothing to return to, so standing up only
// changes the material.
TEST_F(CrouchButtonTest, StandingWithoutAKnownMotorOnlyChangesTheMaterial) {
    phone();
    Btn_Crouch& crouch = crouchButton();
    tap(0);
    tap(0);
    EXPECT_FALSE(crouch.crouchControl.isCrouching);
    EXPECT_THAT(announced.motors, ElementsAre(&crouch.crouchMotor));
    EXPECT_EQ(shown(crouch), standing);
}

TEST_F(CrouchButtonTest, OnAComputerEachPressOfCrouchTogglesOnce) {
    Btn_Crouch& crouch = crouchButton();
    FPS_Events::ChangeCharacterMotor(&standingMotor);
    struct Step {
        bool held, crouched;
    };
    for (Step s : {Step{true, true}, Step{true, true}, Step{false, true}, Step{true, false}, Step{true, false},
                   Step{false, false}, Step{true, true}}) {
        device.held = s.held ? std::vector<Key>{Key::C} : std::vector<Key>{};
        frame();
        EXPECT_EQ(crouch.crouchControl.isCrouching, s.crouched);
        EXPECT_EQ(shown(crouch), s.crouched ? crouching : standing);
    }
}

// Through the hub the jump button drives the crouch motor while crouched, and the standing motor again
// after standing up.
TEST_F(CrouchButtonTest, JumpDrivesWhicheverMotorTheCrouchButtonAnnounced) {
    phone();
    Btn_Crouch& crouch = crouchButton();
    button<Btn_Jump>(3);
    FPS_Events::ChangeCharacterMotor(&standingMotor);

    tap(0);
    frame({touch(TouchPhase::Began, at(3))});
    EXPECT_TRUE(crouch.crouchMotor.inputJump);
    EXPECT_FALSE(standingMotor.inputJump);
    frame({touch(TouchPhase::Ended, at(3))});
    EXPECT_FALSE(crouch.crouchMotor.inputJump);

    tap(0);
    frame({touch(TouchPhase::Began, at(3))});
    EXPECT_TRUE(standingMotor.inputJump);
}

TEST_F(ActionButtonsTest, SprintRaisesTheAgentsOwnLimitAndRestoresTheCapturedOne) {
    phone();
    auto& agent = world.createObject("Agent").addComponent<KONGZHI::M_Agent_Regular>();
    agent.motor.movement.maxForwardSpeed = 6;
    Btn_Sprint& sprint = button<Btn_Sprint>(0, [&](Btn_Sprint& b) {
        b.agent = &agent;
        b.newSprintSpeed = 14;
    });
    EXPECT_FLOAT_EQ(sprint.oldSpeed(), 6);
    O_CharacterMotor crouchMotor;
    crouchMotor.movement.maxForwardSpeed = 3;
    FPS_Events::ChangeCharacterMotor(&crouchMotor);  // crouched: another motor in use

    frame({touch(TouchPhase::Began, at(0))});
    EXPECT_FLOAT_EQ(agent.motor.movement.maxForwardSpeed, 14);
    EXPECT_FLOAT_EQ(crouchMotor.movement.maxForwardSpeed, 3);
    frame({touch(TouchPhase::Stationary, at(0))});
    agent.motor.movement.maxForwardSpeed = 9;  // changed by someone else meanwhile
    frame({touch(TouchPhase::Ended, at(0))});
    EXPECT_FLOAT_EQ(agent.motor.movement.maxForwardSpeed, 6);
}

// Without an agent a press reaches the button but changes no motor, neither an agent that is
// there but not assigned nor the motor in use; an agent assigned later is sprinted from then on.
TEST_F(ActionButtonsTest, SprintWithoutAgentChangesNoMotor) {
    phone();
    auto& agent = world.createObject("Agent").addComponent<KONGZHI::M_Agent_Regular>();
    agent.motor.movement.maxForwardSpeed = 6;
    O_CharacterMotor inUse;
    inUse.movement.maxForwardSpeed = 5;
    FPS_Events::ChangeCharacterMotor(&inUse);
    Btn_Sprint& sprint = button<Btn_Sprint>(0, [](Btn_Sprint& b) { b.newSprintSpeed = 14; });

    frame({touch(TouchPhase::Began, at(0))});
    ASSERT_EQ(sprint.btnInfo.fingerId, 2);  // the press did reach the button
    frame({touch(TouchPhase::Ended, at(0))});
    EXPECT_FLOAT_EQ(agent.motor.movement.maxForwardSpeed, 6);
    EXPECT_FLOAT_EQ(inUse.movement.maxForwardSpeed, 5);

    sprint.agent = &agent;
    frame({touch(TouchPhase::Began, at(0))});
    EXPECT_FLOAT_EQ(agent.motor.movement.maxForwardSpeed, 14);
    frame({touch(TouchPhase::Ended, at(0))});
    EXPECT_FLOAT_EQ(agent.motor.movement.maxForwardSpeed, 6);
    EXPECT_FLOAT_EQ(sprint.oldSpeed(), 6);
}

// The door button holds the finger that lands on it and leaves every motor alone, on a phone and
// with "DOOR" held on a computer.
TEST_F(ActionButtonsTest, DoorButtonTakesTheTouchAndChangesNoMotor) {
    for (bool onPhone : {true, false}) {
        world.app().setPlatform(onPhone ? shadeon::Platform::Android : shadeon::Platform::Desktop);
        Btn_DOOR& door = button<Btn_DOOR>(onPhone ? 0 : 3);
        O_CharacterMotor motor;
        motor.inputJump = true;
        FPS_Events::ChangeCharacterMotor(&motor);
        EXPECT_EQ(door.currentMotor(), nullptr);

        if (onPhone) {
            frame({touch(TouchPhase::Began, at(0))});
            EXPECT_EQ(door.btnInfo.fingerId, 2);
            frame({touch(TouchPhase::Moved, at(0))});
            frame({touch(TouchPhase::Ended, at(0))});
            EXPECT_EQ(door.btnInfo.fingerId, FPS_Input::kFreeFinger);
        } else {
            device.held = {Key::E};
            frame();
            frame();
        }
        EXPECT_TRUE(motor.inputJump) << onPhone;
        door.object().setActive(false);
        EXPECT_TRUE(motor.inputJump) << onPhone;
    }
}

}  // namespace
