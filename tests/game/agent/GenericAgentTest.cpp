// The generic agent: its own events in step order and per instance, commands, errors that reach
// the caller, the button list, and damage and death through a target's health.
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AgentRig.h"
#include "core/SceneBuildAccess.h"
#include "input/Btn_BlankSheet.h"
#include "player/M_CharacterMotor.h"
#include "player/M_GenericAgent.h"
#include "player/O_Modifier.h"
#include "player/TargetHealth.h"
#include "weapons/O_DamageObj.h"

namespace agenttest {
namespace {

using namespace shadeon;
using namespace shadeon::game;
using game::M_GenericAgent;
using game::O_DamageObj;
using game::TypeOfDamage;

// Stream formatting drops trailing zeros, so {1, 0, 0.5f} becomes "1,0,0.5". The expected strings
// in the command table rely on this short form; std::to_string would print six decimals.
std::string text(Vec3 v) {
    std::ostringstream s;
    s << v.x << "," << v.y << "," << v.z;
    return s.str();
}

// Writes one line per event it hears, prefixed with its agent's name.
struct Listener {
    std::string who;
    // The list is borrowed, not owned, and several listeners may share one. Lines from different
    // agents then stand in the order in which they were raised.
    std::vector<std::string>* out;

    void say(const std::string& what) { out->push_back(who + ":" + what); }
    void frame() { say("update"); }
    void fixedStep() { say("fixed"); }
    void move(Vec3 v) { say("move(" + text(v) + ")"); }
    void rotate(Vec3 v) { say("rotate(" + text(v) + ")"); }
    void jump(bool on) { say(on ? "jump(true)" : "jump(false)"); }
    void crouch(bool on) { say(on ? "crouch(true)" : "crouch(false)"); }
    void fire() { say("fire"); }
    void switchWeapon(int32_t n) { say("switch(" + std::to_string(n) + ")"); }
    void death() { say("death"); }
    void enable() { say("enable"); }
    void disable() { say("disable"); }
    void damage(int32_t d) { say("damage(" + std::to_string(d) + ")"); }
    // Of the whole record, just the damage and the numeric value of its type are written: 35 with
    // TypeOfDamage::Light reads "damageObj(35,2)". Renumbering the enum would change the expected
    // text.
    void damageObj(const O_DamageObj& d) {
        say("damageObj(" + std::to_string(d.damageInfo.damage) + "," +
            std::to_string(static_cast<int>(d.damageInfo.typeOfDamage)) + ")");
    }
    void modify(const O_Modifier& m) { say("modify(" + std::to_string(static_cast<int>(m.modType)) + ")"); }
    // The collider pointer is tested before its object's name is read; a contact that carries no
    // collider is written as "hit(none)".
    void hit(const ControllerHit& h) { say("hit(" + (h.collider ? h.collider->object().name() : std::string("none")) + ")"); }

    // Subscribes one method per event, each with this listener's address, so the listener has to
    // stay in place, neither copied nor moved, while events are raised. An event left out here
    // would go unnoticed by the exact comparisons in the tests.
    void listenTo(M_GenericAgent& a) {
        a.OnAgentUpdate.add(this, &Listener::frame);
        a.OnAgentFixedUpdate.add(this, &Listener::fixedStep);
        a.OnInputMovementVector.add(this, &Listener::move);
        a.OnInputRotationVector.add(this, &Listener::rotate);
        a.OnInputJump.add(this, &Listener::jump);
        a.OnInputCrouch.add(this, &Listener::crouch);
        a.OnInputFire.add(this, &Listener::fire);
        a.OnSwitchWeapon.add(this, &Listener::switchWeapon);
        a.OnEventDeath.add(this, &Listener::death);
        a.OnEnableAgent.add(this, &Listener::enable);
        a.OnDisableAgent.add(this, &Listener::disable);
        a.OnTakeDamage.add(this, &Listener::damage);
        a.OnTakeDamageObj.add(this, &Listener::damageObj);
        a.OnModify.add(this, &Listener::modify);
        a.OnEventControllerColliderHit.add(this, &Listener::hit);
    }
};

class GenericAgentTest : public AgentRigTest {
protected:
    M_GenericAgent& agentOn(const std::string& name) {
        return world.createObject(name).addComponent<M_GenericAgent>();
    }
    // The box is 1 unit high and centred at y = -0.5, which puts its top surface at y = 0.
    void floor() {
        SceneObject& f = world.createObject("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<BoxCollider>().setSize({20, 1, 20});
    }
};

// Each case builds a fresh character, lets it settle, and compares everything heard in one frame
// with the expected list, order included. The lists follow from 50 fixed steps a second: one per
// frame at 50 fps, two at 25, one in every second frame at 100.
TEST_F(GenericAgentTest, EachFrameRaisesTheFixedStepsWithTheirContactsThenTheFrame) {
    // A standing character: its motor presses it onto the floor in every fixed step, so every
    // fixed step brings one floor contact.
    struct Case {
        double fps;
        std::vector<std::string> frame;
    };
    const Case cases[] = {
        {50, {"P:fixed", "P:hit(Floor)", "P:update"}},
        {25, {"P:fixed", "P:hit(Floor)", "P:fixed", "P:hit(Floor)", "P:update"}},
        {100, {"P:update"}},  // a frame without a fixed step (every other one at 100 fps)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        resetStaticState();
        // Without this the floor and the character of the previous case would stay in the world
        // beside the new ones.
        SceneBuildAccess::unloadSceneObjects(world);
        floor();
        SceneObject& p = world.createObject("P");
        p.transform().setPosition({0, 1.08f, 0});
        p.addComponent<CharacterController>();
        M_GenericAgent& agent = p.addComponent<M_GenericAgent>();
        p.addComponent<KONGZHI::M_CharacterMotor>();
        std::vector<std::string> heard;
        Listener l{"P", &heard};
        l.listenTo(agent);
        // The first ten frames let the character come to rest on the floor. What they write is
        // thrown away by the clear in the loop below.
        frames(10, 1.0 / c.fps);
        // At 100 fps frames alternate between one fixed step and none; look for the case's frame.
        bool seen = false;
        // The loop stops at the first matching frame, so on failure the printed list is that of
        // the last frame tried. Four tries cover the alternation at 100 fps twice.
        for (int i = 0; i < 4 && !seen; ++i) {
            heard.clear();
            frames(1, 1.0 / c.fps);
            seen = heard == c.frame;
        }
        EXPECT_TRUE(seen) << ::testing::PrintToString(heard);
    }
}

// Both listeners write into the same list, so an event that was also raised on B would add a "B:"
// line and break the comparison. Every command is sent to A.
TEST_F(GenericAgentTest, EveryCommandRaisesItsEventOnItsOwnAgentOnly) {
    M_GenericAgent& a = agentOn("A");
    M_GenericAgent& b = agentOn("B");
    std::vector<std::string> heard;
    Listener la{"A", &heard}, lb{"B", &heard};
    la.listenTo(a);
    lb.listenTo(b);
    O_DamageObj shot;
    shot.damageInfo.damage = 35;
    shot.damageInfo.typeOfDamage = TypeOfDamage::Light;
    O_CharContModifier modifier;
    // The listener receives the modifier as a plain O_Modifier and writes the number of modType,
    // so ContrMod shows up as "modify(1)" in the table.
    modifier.modType = O_Modifier::ModifierType::ContrMod;
    // One row holds the call to make and the exact lines it must produce; an empty list means that
    // none of the subscribed events may be raised. Two of the calls capture by reference, so shot
    // and modifier must outlive the table.
    struct Case {
        const char* what;
        std::function<void(M_GenericAgent&)> call;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"move", [](M_GenericAgent& x) { x.InputMovementVector({1, 0, 0.5f}); }, {"A:move(1,0,0.5)"}},
        {"rotate", [](M_GenericAgent& x) { x.InputRotationVector({-3, 2, 0}); }, {"A:rotate(-3,2,0)"}},
        {"jump", [](M_GenericAgent& x) { x.InputJump(true); }, {"A:jump(true)"}},
        {"crouch", [](M_GenericAgent& x) { x.InputCrouch(false); }, {"A:crouch(false)"}},
        {"fire", [](M_GenericAgent& x) { x.InputFire(); }, {"A:fire"}},
        {"switch", [](M_GenericAgent& x) { x.SwitchWeapon(3); }, {"A:switch(3)"}},
        {"enable", [](M_GenericAgent& x) { x.EnableAgent(); }, {"A:enable"}},
        {"disable", [](M_GenericAgent& x) { x.DisableAgent(); }, {"A:disable"}},
        {"damage", [](M_GenericAgent& x) { x.TakeDamage(12); }, {"A:damage(12)"}},
        {"damage record", [&](M_GenericAgent& x) { x.TakeDamage(shot); }, {"A:damageObj(35,2)"}},
        {"death", [](M_GenericAgent& x) { x.Death(); }, {"A:death"}},
        {"modify", [&](M_GenericAgent& x) { x.Modify(modifier); }, {"A:modify(1)"}},
        {"ignored inputs",
         [](M_GenericAgent& x) {
             // The agent accepts these three calls but raises none of the events the listener
             // hears, hence the empty expected list.
             x.InputAcceleration(1);
             x.InputBrake(1);
             x.InputString("boost");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        c.call(a);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(GenericAgentTest, ASubscribersErrorLeavesTheRaiseAndReachesTheCaller) {
    M_GenericAgent& a = agentOn("A");
    // Its method takes no arguments, so it fits both OnInputFire and OnAgentUpdate.
    struct Thrower {
        void fire() { throw std::runtime_error("misfire"); }
    } thrower;
    std::vector<std::string> heard;
    Listener later{"A", &heard};
    // The thrower has to be added first. Subscribers are called in the order they were added, so
    // the exception ends the raise before the second one gets its turn.
    a.OnInputFire.add(&thrower, &Thrower::fire);
    a.OnInputFire.add(&later, &Listener::fire);
    EXPECT_THROW(a.InputFire(), std::runtime_error);
    EXPECT_TRUE(heard.empty());  // the subscriber after the failing one was not reached

    // In the frame step the error goes to the engine, which logs it and goes on.
    a.OnAgentUpdate.add(&thrower, &Thrower::fire);
    // That frames returns at all is part of the check, since an exception leaving it would fail
    // the test. The logged line carries the component, its object, the step and the exception's
    // own text.
    frames(2);
    EXPECT_TRUE(world.log().contains("M_GenericAgent on 'A' failed in frame step: misfire"))
        << ::testing::PrintToString(logLines());
}

TEST_F(GenericAgentTest, TheButtonListIsEveryGenericButtonBelowTheAgentDepthFirst) {
    SceneObject& root = world.createObject("Root");
    M_GenericAgent& agent = root.addComponent<M_GenericAgent>();
    // With no button in the hierarchy the call leaves an empty list and raises no error.
    agent.SetButtonSetupVariables();
    EXPECT_TRUE(agent.btnSetup.btnList.empty());

    auto button = [&](const std::string& name, Transform* parent) -> game::Btn_BlankSheet& {
        return world.createObject(name, parent).addComponent<game::Btn_BlankSheet>();
    };
    // A button on the agent's own object counts too, and it comes first in the list.
    game::Btn_BlankSheet& r = root.addComponent<game::Btn_BlankSheet>();
    game::Btn_BlankSheet& c1 = button("C1", &root.transform());
    // G hangs below C1, so the walk reaches it before C1's sibling C2. A level-by-level walk would
    // give C1, C2, G instead.
    game::Btn_BlankSheet& g = button("G", &c1.transform());
    game::Btn_BlankSheet& c2 = button("C2", &root.transform());
    c2.object().setActive(false);  // switched-off buttons are listed too
    // This button has no parent under Root, so it must be missing from the list.
    world.createObject("Elsewhere").addComponent<game::Btn_BlankSheet>();
    agent.SetButtonSetupVariables();
    std::vector<game::M_GenericButton*> listed;
    // Raw pointers are collected so that the comparison is by identity and position.
    for (const auto& b : agent.btnSetup.btnList) listed.push_back(b.get());
    EXPECT_EQ(listed, (std::vector<game::M_GenericButton*>{&r, &c1, &g, &c2}));
}

TEST_F(GenericAgentTest, DamageWearsHealthDownAndDeathIsAnnouncedOnce) {
    SceneObject& target = world.createObject("Target");
    M_GenericAgent& agent = target.addComponent<M_GenericAgent>();
    SceneObject& standing = world.createObject("Standing", &target.transform());
    SceneObject& down = world.createObject("Down", &target.transform());
    down.setActive(false);
    // The target is off while its health is set up, so TargetHealth is switched on with its
    // starting value and both object lists already filled in.
    target.setActive(false);
    game::TargetHealth& health = target.addComponent<game::TargetHealth>();
    // The values run 50 - 30 = 20 without a death, then 20 - 25 = -5 with one. The result is not
    // clamped at zero, which is why -5 is expected.
    health.health = 50;
    health.hideOnDeath = {&standing};
    health.showOnDeath = {&down};
    target.setActive(true);
    std::vector<std::string> heard;
    Listener l{"T", &heard};
    // Death is the one event subscribed here, so an empty list after the first hit means that the
    // target is still alive.
    agent.OnEventDeath.add(&l, &Listener::death);

    O_DamageObj shot;
    shot.damageInfo.damage = 30;
    agent.TakeDamage(shot);
    EXPECT_EQ(health.health, 20);
    EXPECT_TRUE(heard.empty());
    // This hit uses the plain number where the first used a record; both forms must lower the same
    // health value.
    agent.TakeDamage(25);  // past zero: the death
    EXPECT_EQ(health.health, -5);
    EXPECT_EQ(heard, std::vector<std::string>{"T:death"});
    EXPECT_FALSE(standing.activeSelf());
    EXPECT_TRUE(down.activeSelf());
    agent.TakeDamage(shot);  // hits on a dead target change nothing and announce nothing
    agent.TakeDamage(10);
    EXPECT_EQ(health.health, -5);
    EXPECT_EQ(heard, std::vector<std::string>{"T:death"});
}

}  // namespace
}  // namespace agenttest
