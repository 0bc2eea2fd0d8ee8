// Agent-dispatched buttons: what the generic agent routes to them by touch zone and by named
// input button, their creation check, how they find their parts, and their mode switches.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AgentRig.h"
#include "input/Btn_BlankSheet.h"
#include "input/M_GenericButton.h"
#include "player/M_GenericAgent.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"

namespace agenttest {
namespace {

using namespace shadeon;
using namespace shadeon::game;
using game::M_GenericAgent;
using game::M_GenericButton;

// Writes one line per call it receives.
class RecordingButton : public M_GenericButton {
public:
    // Has to be set before the first call arrives, because say writes through it without a null
    // check. The fixture's button helper does this while the object is still switched off.
    std::vector<std::string>* out = nullptr;
    // When set, the next key press on this button ends in an exception, which lets a test see how
    // far the agent carries on.
    bool failOnKeyboardDown = false;

    void OnTouchDown(const Touch& t) override { say("TouchDown", t.fingerId); }
    void OnTouchHold(const Touch& t) override { say("TouchHold", t.fingerId); }
    void OnTouchUp(const Touch& t) override { say("TouchUp", t.fingerId); }
    void DownInformation(const Touch& t) override { say("DownInfo", t.fingerId); }
    void HoldInformation(const Touch& t) override { say("HoldInfo", t.fingerId); }
    void UpInformation(const Touch& t) override { say("UpInfo", t.fingerId); }
    // The line is written before the throw, so the failed call still appears in the expected list
    // as "KeyDown".
    void OnKeyboardDown() override {
        say("KeyDown");
        if (failOnKeyboardDown) throw std::runtime_error("stuck key");
    }
    void OnKeyboardHold() override { say("KeyHold"); }
    void OnKeyboardUp() override { say("KeyUp"); }
    void KeyboardDownInfo(const std::string& n) override { say("KeyDownInfo(" + n + ")"); }
    void KeyboardHoldInfo(const std::string& n) override { say("KeyHoldInfo(" + n + ")"); }
    void KeyboardUpInfo(const std::string& n) override { say("KeyUpInfo(" + n + ")"); }
    // Stream formatting keeps whole numbers short: a motion of 1 on x reads "MouseMove(1,0,0)".
    void MouseMoveInfo(Vec3 m) override {
        std::ostringstream s;
        s << "MouseMove(" << m.x << "," << m.y << "," << m.z << ")";
        say(s.str());
    }
    void MouseClickDown(int b) override { say("ClickDown", b); }
    void MouseClickHold(int b) override { say("ClickHold", b); }
    void MouseClickUp(int b) override { say("ClickUp", b); }

    static void describe(ClassBuilder<RecordingButton>& c) { c.name("RecordingButton").base<M_GenericButton>(); }

private:
    // The object's name comes first, so the calls of several buttons can share one list and still
    // be told apart.
    void say(const std::string& what) { out->push_back(object().name() + ":" + what); }
    void say(const std::string& what, int n) { say(what + "(" + std::to_string(n) + ")"); }
};

class GenericButtonTest : public AgentRigTest {
protected:
    // The base set-up runs first, since the objects below are created in its world. The camera
    // stands 10 units in front of the plane z = 0 on which the buttons are placed, and the agent
    // is handed the same camera that screenAt uses.
    void SetUp() override {
        AgentRigTest::SetUp();
        SceneObject& camObject = world.createObject("GuiCamera");
        camObject.transform().setPosition({0, 0, -10});
        cam = &camObject.addComponent<Camera>();
        hero = &world.createObject("Hero");
        agent = &hero->addComponent<M_GenericAgent>();
        agent->btnSetup.guiCam = cam;
    }

    // A listed recording button on its own object below the agent; `zone` is its touch target,
    // a unit quad at (x, 0, 0) of its own when null.
    RecordingButton& button(const std::string& name, float x, Collider* zone = nullptr) {
        SceneObject& o = world.createObject(name, &hero->transform());
        o.transform().setPosition({x, 0, 0});
        // The object stays off until its fields are filled in. The creation check disables a
        // button that has no agent or no collider, so switching it on earlier would leave it
        // disabled.
        o.setActive(false);
        RecordingButton& b = o.addComponent<RecordingButton>();
        if (!zone) {
            BoxCollider& box = o.addComponent<BoxCollider>();
            box.setSize({1, 1, 0.1f});
            zone = &box;
        }
        b.btnInfo.colBtn = zone;
        b.btnInfo.agent = agent;
        b.out = &heard;
        o.setActive(true);
        // The list is filled by hand in the order of creation, and the expected lines of the tests
        // follow that order.
        agent->btnSetup.btnList.emplace_back(&b);
        return b;
    }
    // Where a world point appears on the screen.
    Vec2 screenAt(Vec3 p) const {
        // Uses the agent's own camera, so a touch at the result points back at the given world
        // position. The depth in z is dropped.
        const Vec3 s = cam->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    // One frame with these touches, routed by the agent.
    std::vector<std::string> touchFrame(std::vector<Touch> touches) {
        // The frame brings the device's touches into the input. Whatever was heard during it is
        // then cleared, so the returned lines come from the one direct FingerInput call.
        device.touches = std::move(touches);
        frames(1);
        heard.clear();
        agent->FingerInput();
        return heard;
    }

    Camera* cam = nullptr;
    SceneObject* hero = nullptr;
    M_GenericAgent* agent = nullptr;
    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

TEST_F(GenericButtonTest, TouchesGoToTheButtonsOfTheZoneHitAndInformationToEveryButton) {
    // A and B share one collider and C has its own. A touch on A's zone must therefore press two
    // buttons, while C is merely informed.
    RecordingButton& a = button("A", -2);
    RecordingButton& b = button("B", -2, a.btnInfo.colBtn);  // shares A's zone
    RecordingButton& c = button("C", 2);
    // The point (5, 5) is a screen position away from all three buttons, so a touch there presses
    // nothing.
    const Vec2 onA = screenAt({-2, 0, 0}), nowhere{5, 5};

    // Each button is finished before the next: its own touch call if its zone was hit, then the
    // information call. So A and B get two lines each and C gets one.
    EXPECT_EQ(touchFrame({{4, onA, {}, 0, TouchPhase::Began, 1}}),
              (Lines{"A:TouchDown(4)", "A:DownInfo(4)", "B:TouchDown(4)", "B:DownInfo(4)", "C:DownInfo(4)"}));
    EXPECT_EQ(a.btnInfo.fingerId, 4);
    EXPECT_EQ(b.btnInfo.fingerId, 4);
    // 1111 is the value a button holds while no finger is on it. C was informed about finger 4 but
    // not pressed, so it keeps that value.
    EXPECT_EQ(c.btnInfo.fingerId, 1111);

    // The holding finger moves while a second one lands on no button.
    EXPECT_EQ(touchFrame({{4, onA + Vec2{30, 0}, {30, 0}, 0, TouchPhase::Moved, 1},
                          {9, nowhere, {}, 0, TouchPhase::Began, 1}}),
              (Lines{"A:TouchHold(4)", "A:HoldInfo(4)", "B:TouchHold(4)", "B:HoldInfo(4)", "C:HoldInfo(4)",
                     "A:DownInfo(9)", "B:DownInfo(9)", "C:DownInfo(9)"}));

    // A canceled touch is reported as an up, just like an ended one. Finger 4 is routed through
    // the whole list before finger 9 starts.
    EXPECT_EQ(touchFrame({{4, onA, {}, 0, TouchPhase::Ended, 1}, {9, nowhere, {}, 0, TouchPhase::Canceled, 1}}),
              (Lines{"A:TouchUp(4)", "A:UpInfo(4)", "B:TouchUp(4)", "B:UpInfo(4)", "C:UpInfo(4)", "A:UpInfo(9)",
                     "B:UpInfo(9)", "C:UpInfo(9)"}));
    // The release puts the no-finger value back, so the button can take a different finger next
    // time.
    EXPECT_EQ(a.btnInfo.fingerId, 1111);
    EXPECT_EQ(b.btnInfo.fingerId, 1111);
}

TEST_F(GenericButtonTest, AButtonWithoutATouchTargetIsNeverPressed) {
    RecordingButton& a = button("A", -2);
    // The box itself stays on the object, so the first touch still hits a collider; it is the
    // button's reference to it that is gone. In the second touch both the hit and the reference
    // are null, and two nulls must not count as a match.
    a.btnInfo.colBtn = nullptr;
    // Neither by a touch on its old zone nor by one that hits nothing.
    EXPECT_EQ(touchFrame({{1, screenAt({-2, 0, 0}), {}, 0, TouchPhase::Began, 1}}), Lines{"A:DownInfo(1)"});
    EXPECT_EQ(touchFrame({{2, {5, 5}, {}, 0, TouchPhase::Began, 1}}), Lines{"A:DownInfo(2)"});
    EXPECT_EQ(a.btnInfo.fingerId, 1111);
}

// The agent makes two passes over the list: first the named input buttons, then the mouse, where
// each button gets its clicks and its motion before the next one is served. Both frames are
// compared line by line.
TEST_F(GenericButtonTest, NamedInputButtonsAndTheMouseReachTheButtonsInListOrder) {
    struct Case {
        const char* what;
        bool failOnKeyboardDown;
        Lines pressFrame, releaseFrame;
    };
    // In the press frame, down and hold are both reported. "Jump" calls J itself and then informs
    // J, N and F. "Fire1" is not pressed, so F gets no key call of its own, and N without a name
    // gets none either.
    const Case cases[] = {
        {"Jump and the right mouse button",
         false,
         {"J:KeyDown", "J:KeyDownInfo(Jump)", "N:KeyDownInfo(Jump)", "F:KeyDownInfo(Jump)", "J:KeyHold",
          "J:KeyHoldInfo(Jump)", "N:KeyHoldInfo(Jump)", "F:KeyHoldInfo(Jump)", "J:ClickDown(1)", "J:ClickHold(1)",
          "J:MouseMove(1,0,0)", "N:ClickDown(1)", "N:ClickHold(1)", "N:MouseMove(1,0,0)", "F:ClickDown(1)",
          "F:ClickHold(1)", "F:MouseMove(1,0,0)"},
         {"J:KeyUp", "J:KeyUpInfo(Jump)", "N:KeyUpInfo(Jump)", "F:KeyUpInfo(Jump)", "J:ClickUp(1)",
          "J:MouseMove(0,0,0)", "N:ClickUp(1)", "N:MouseMove(0,0,0)", "F:ClickUp(1)", "F:MouseMove(0,0,0)"}},
        // The failing button loses the rest of its keyboard step; its mouse calls and the other
        // buttons are still served.
        {"a button that fails on its key",
         true,
         {"J:KeyDown", "J:ClickDown(1)", "J:ClickHold(1)", "J:MouseMove(1,0,0)", "N:ClickDown(1)", "N:ClickHold(1)",
          "N:MouseMove(1,0,0)", "F:ClickDown(1)", "F:ClickHold(1)", "F:MouseMove(1,0,0)"},
         {"J:KeyUp", "J:KeyUpInfo(Jump)", "N:KeyUpInfo(Jump)", "F:KeyUpInfo(Jump)", "J:ClickUp(1)",
          "J:MouseMove(0,0,0)", "N:ClickUp(1)", "N:MouseMove(0,0,0)", "F:ClickUp(1)", "F:MouseMove(0,0,0)"}},
    };
    // The creation order J, N, F is the list order that the expected lines follow.
    RecordingButton& jump = button("J", -4);
    jump.btnInfo.buttonName = "Jump";
    button("N", 0);  // no input button: mouse calls only
    button("F", 4).btnInfo.buttonName = "Fire1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The throw affects the press alone, so the release frame is the same in both cases.
        jump.failOnKeyboardDown = c.failOnKeyboardDown;
        // Holding Space is what presses the input button named "Jump".
        device.held = {Key::Space};
        device.mouseButtons[1] = true;
        // Ten pixels at 0.1 each give the 1 in "MouseMove(1,0,0)".
        device.mouseMotion = {10, 0};  // "Mouse X" reads 0.1 per pixel
        frames(1);
        heard.clear();
        agent->KeyboardInput();
        EXPECT_EQ(heard, c.pressFrame);
        // Key and mouse button are let go, and the next frame turns that into the up calls. The
        // motion is not reset here, yet the release frame expects zero, so it counts for one
        // frame.
        device.held.clear();
        device.mouseButtons[1] = false;
        frames(1);
        heard.clear();
        agent->KeyboardInput();
        EXPECT_EQ(heard, c.releaseFrame);
    }
}

// "DOOR" is the name of neither button, so the commands produce information calls and no
// OnKeyboardDown, OnKeyboardHold or OnKeyboardUp.
TEST_F(GenericButtonTest, AgentCommandsPassANameToEveryButton) {
    button("A", -2);
    button("B", 2);
    agent->InputKeyboardDown("DOOR");
    agent->InputKeyboardHold("DOOR");
    // The method is spelled this way in the agent's interface, so the call has to match it.
    agent->InputKeybaordUp("DOOR");
    EXPECT_EQ(heard, (Lines{"A:KeyDownInfo(DOOR)", "B:KeyDownInfo(DOOR)", "A:KeyHoldInfo(DOOR)", "B:KeyHoldInfo(DOOR)",
                            "A:KeyUpInfo(DOOR)", "B:KeyUpInfo(DOOR)"}));
}

TEST_F(GenericButtonTest, TheCreationCheckDisablesAButtonWithoutAgentOrCollider) {
    struct Case {
        bool agent, collider, enabled;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "agent " << c.agent << ", collider " << c.collider);
        // The cases reuse the object name "Btn", so a note left by an earlier case would be found
        // again and spoil the check below.
        world.log().clear();
        SceneObject& o = world.createObject("Btn", &hero->transform());
        // The check runs when the object is switched on, so the agent and collider have to be set,
        // or left out, before that.
        o.setActive(false);
        game::Btn_BlankSheet& b = o.addComponent<game::Btn_BlankSheet>();
        if (c.agent) b.btnInfo.agent = agent;
        if (c.collider) b.btnInfo.colBtn = &o.addComponent<BoxCollider>();
        o.setActive(true);
        EXPECT_EQ(b.btnInfo.isEnabled, c.enabled);
        // Compares presence with !c.enabled, so it fails both when the note is missing and when it
        // is written for a valid button.
        EXPECT_EQ(world.log().contains("Button Disabled Because of Invalid Fields: Btn", LogLevel::Info), !c.enabled)
            << ::testing::PrintToString(logLines());
        // Enabling it clears the flag again.
        b.btnInfo.meshRend = &o.addComponent<MeshRenderer>();
        // The qualified name calls the base version directly, past any override. It sets the flag
        // without repeating the field check, so even the rows lacking an agent or a collider end
        // up enabled.
        b.M_GenericButton::EnableBtn();
        EXPECT_TRUE(b.btnInfo.isEnabled);
    }
}

TEST_F(GenericButtonTest, ALoadedButtonFindsItsAgentColliderAndMeshAndTheAgentListsIt) {
    // The path starts at the source directory given by the build, so the scene is found whatever
    // directory the test is run from.
    world.scenes().setContentRoot(std::string(SHADEON_SOURCE_DIR) + "/tests/game/agent/data");
    ASSERT_TRUE(world.scenes().loadSceneNow("GenericButtons")) << ::testing::PrintToString(logLines());
    frames(1);
    // Dereferences the result at once, so each path used below must exist in the loaded scene.
    auto find = [&](const char* path) -> SceneObject& { return *world.find(path); };
    M_GenericAgent& a = *find("Hero").getComponent<M_GenericAgent>();
    SceneObject& left = find("Hero/Left");
    SceneObject& right = find("Hero/Right");
    M_GenericButton& l = *left.getComponent<M_GenericButton>();
    M_GenericButton& r = *right.getComponent<M_GenericButton>();
    // An assertion rather than an expectation, because the next lines index into the list.
    ASSERT_EQ(a.btnSetup.btnList.size(), 2u);
    EXPECT_EQ(a.btnSetup.btnList[0].get(), &l);
    EXPECT_EQ(a.btnSetup.btnList[1].get(), &r);
    EXPECT_EQ(a.btnSetup.guiCam.get(), find("Cam").getComponent<Camera>());
    // The left button had no collider: it was given a box. The right one keeps its sphere.
    ASSERT_NE(left.getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(l.btnInfo.colBtn.get(), left.getComponent<BoxCollider>());
    EXPECT_EQ(r.btnInfo.colBtn.get(), right.getComponent<SphereCollider>());
    // Exactly one collider means that no box was added beside the sphere.
    EXPECT_EQ(right.getComponents<Collider>().size(), 1u);
    EXPECT_EQ(l.btnInfo.agent.get(), &a);
    EXPECT_EQ(l.btnInfo.meshRend.get(), left.getComponent<MeshRenderer>());
    // A missing mesh is allowed: this button has none and is still enabled.
    EXPECT_EQ(r.btnInfo.meshRend.get(), nullptr);
    EXPECT_EQ(r.btnInfo.buttonName, "Jump");  // designer values come after the reset
    EXPECT_TRUE(l.btnInfo.isEnabled && r.btnInfo.isEnabled);
    // The button with no agent above it is switched off with a note naming its object.
    EXPECT_FALSE(find("Orphan").getComponent<M_GenericButton>()->btnInfo.isEnabled);
    EXPECT_TRUE(world.log().contains("Button Disabled Because of Invalid Fields: Orphan", LogLevel::Info));
    EXPECT_FALSE(world.log().contains("Invalid Fields: Left") || world.log().contains("Invalid Fields: Right"));
}

// Computer control hides the mesh and mobile control shows it again. Both switches must also work
// when there is no mesh, where they change the flag alone; DisableBtn is stricter.
TEST_F(GenericButtonTest, ModeSwitchesAndDisablingShowOrHideTheMesh) {
    for (const bool withMesh : {true, false}) {
        SCOPED_TRACE(withMesh ? "with a mesh" : "without a mesh");
        SceneObject& o = world.createObject("Btn", &hero->transform());
        game::Btn_BlankSheet& b = o.addComponent<game::Btn_BlankSheet>();
        MeshRenderer* mesh = withMesh ? &o.addComponent<MeshRenderer>() : nullptr;
        b.btnInfo.meshRend = mesh;
        b.SwitchToComputerControlled();
        EXPECT_TRUE(b.btnInfo.isComputerControlled);
        if (mesh) {
            EXPECT_FALSE(mesh->enabled());
        }
        b.SwitchToMobileControlled();
        EXPECT_FALSE(b.btnInfo.isComputerControlled);
        if (mesh) {
            EXPECT_TRUE(mesh->enabled());
            // Called through the base class so that its own version runs, whatever Btn_BlankSheet
            // overrides.
            b.M_GenericButton::DisableBtn();
            EXPECT_FALSE(b.btnInfo.isEnabled);
            EXPECT_FALSE(mesh->enabled());
        } else {
            // Disabling needs the mesh it hides.
            EXPECT_THROW(b.M_GenericButton::DisableBtn(), MissingReferenceError);
        }
    }
}

}  // namespace
}  // namespace agenttest
