// Generic guns under the self-contained agent and in the level: what the agent hands the current
// gun, switching guns, the damage record the "TakeDamage" message carries to a generic agent, and
// the level's ray gun.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AgentRig.h"
#include "core/SceneBuildAccess.h"
#include "player/M_AgentControl.h"
#include "player/M_CharacterMotor.h"
#include "player/M_GenericAgent.h"
#include "player/RayGun.h"
#include "weapons/M_GenericGun.h"
#include "weapons/O_DamageObj.h"

namespace agenttest {
namespace {

using namespace shadeon;
using namespace shadeon::game;
using game::M_AgentControl;
using game::M_GenericAgent;
using game::M_GenericGun;
using game::O_DamageObj;

// A generic gun that writes one line per call it receives.
class RecordingGun : public M_GenericGun {
public:
    // May stay null, in which case say drops the line. The fixture points all three guns at one
    // list, so the order of calls across guns can be seen.
    std::vector<std::string>* out = nullptr;
    void FireWeapon() override { say("fire"); }
    void InputVectorMove(Vec3 v) override { say("move", v); }
    void InputVectorRot(Vec3 v) override { say("rot", v); }
    void MovementVector(Vec3 v) override { say("velocity", v); }
    // std::to_string prints six decimals, so a speed of 0.25 is expected as "speed(0.250000)".
    void MovementSpeed(float s) override { say("speed(" + std::to_string(s) + ")"); }
    // The vector is left out of the line, so the tests can look for a contact without knowing its
    // details.
    void Impact(Vec3) override { say("impact"); }
    void StringEvent(std::string name) override { say("event(" + name + ")"); }
    void DisableWeapon() override { say("disable"); }
    void EnableWeapon() override { say("enable"); }
    static void describe(ClassBuilder<RecordingGun>& c) { c.name("RecordingGun").base<M_GenericGun>(); }

private:
    void say(const std::string& what) {
        if (out) out->push_back(object().name() + ":" + what);
    }
    void say(const std::string& what, Vec3 v) {
        say(what + "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")");
    }
};

class GunWiringTest : public AgentRigTest {
protected:
    // A body with the component motor, three recording guns below it and the agent.
    M_AgentControl& armed() {
        SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({20, 1, 20});
        body = &world.createObject("Body");
        body->transform().setPosition({0, 1.08f, 0});
        // The body is off while it is put together, so the agent comes to life with its guns,
        // their output list and its view already in place.
        body->setActive(false);
        body->addComponent<CharacterController>();
        body->addComponent<KONGZHI::M_CharacterMotor>();
        SceneObject& view = world.createObject("View", &body->transform());
        // The order of creation decides the gun numbers: G0 is index 0 and G2 is index 2.
        for (const char* name : {"G0", "G1", "G2"}) {
            SceneObject& g = world.createObject(name, &view.transform());
            g.addComponent<RecordingGun>().out = &heard;
        }
        M_AgentControl& ctrl = body->addComponent<M_AgentControl>();
        // The guns hang below this view object, which the agent is given as its camera.
        ctrl.camObj = &view.transform();
        body->setActive(true);
        return ctrl;
    }

    SceneObject* body = nullptr;
    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

TEST_F(GunWiringTest, TheCurrentGunIsSwitchedInAndHandedTheAgentsInput) {
    M_AgentControl& ctrl = armed();
    // The agent's gun list and first selection are checked after one frame, when its start has
    // run.
    frames(1);
    ASSERT_EQ(ctrl.gunsList.size(), 3u);
    // The start switches the first gun in twice: once by selecting it, once more after.
    EXPECT_EQ(Lines(heard.begin(), heard.begin() + 2), (Lines{"G0:enable", "G0:enable"}));
    heard.clear();
    // The expected lines show how input is changed on the way. A move of 0.5 arrives as 0.25, both
    // in the vector and as the speed. CameraControls(4, 2) arrives as (2, 4, 0): the first
    // argument turns about y, the second about x.
    ctrl.MoveCharacter({0.5f, 0, 0});
    ctrl.CameraControls(4, 2);
    ctrl.FireWeapon();
    ctrl.Interact("Reload");
    ctrl.DisableFPS();
    EXPECT_EQ(heard, (Lines{"G0:move(0.250000,0.000000,0.000000)", "G0:speed(0.250000)",
                            "G0:rot(2.000000,4.000000,0.000000)", "G0:fire", "G0:event(Reload)", "G0:disable"}));
    // Every frame the gun hears the controller's velocity; contacts reach it as impacts.
    heard.clear();
    frames(1);
    // Searched for anywhere in the list, because a frame brings several lines and their number and
    // order are not the point here.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "G0:velocity(0.000000,0.000000,0.000000)"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "G0:impact"), heard.end());
}

// The cases run on one agent and build on each other, so each row starts from the gun the previous
// one left in hand. Reordering them would change the expected indices.
TEST_F(GunWiringTest, SwitchingWrapsAndAnIndexOutOfRangeSwitchesTheCurrentGunInAgain) {
    M_AgentControl& ctrl = armed();
    frames(1);
    struct Case {
        // As -1 already stands for the call without an argument, -3 is used for an actual argument
        // of -1.
        int request;  // -1: the next gun
        int index;
        const char* enabled;
    };
    // Starting at gun 0, three steps forward give 1, 2 and 0 again. A request for 2 is taken, 5
    // and -1 leave it at 2, and 0 returns to the first gun.
    const Case cases[] = {
        {-1, 1, "G1:enable"}, {-1, 2, "G2:enable"}, {-1, 0, "G0:enable"},  // wraps after the last
        {2, 2, "G2:enable"},  {5, 2, "G2:enable"},  {-3, 2, "G2:enable"},  // out of range: kept
        {0, 0, "G0:enable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        heard.clear();
        const int got = c.request == -1 ? ctrl.SwitchWeapon() : ctrl.SwitchWeapon(c.request == -3 ? -1 : c.request);
        EXPECT_EQ(got, c.index);
        EXPECT_EQ(ctrl.currentGunNum, c.index);
        EXPECT_EQ(ctrl.currentGun.get(), ctrl.gunsList[static_cast<std::size_t>(c.index)].get());
        // The list must hold this one line, so the gun that is put away gets no DisableWeapon call
        // from a switch.
        EXPECT_EQ(heard, Lines{c.enabled});
    }
}

// Both forms of SwitchWeapon return 0 when the list is empty, and the current gun stays null. The
// commands that would otherwise be passed on to a gun must cope with that.
TEST_F(GunWiringTest, AnAgentWithoutGunsStillWalksLooksAndFires) {
    SceneObject& b = world.createObject("Body");
    b.setActive(false);
    b.addComponent<CharacterController>();
    KONGZHI::M_CharacterMotor& motor = b.addComponent<KONGZHI::M_CharacterMotor>();
    M_AgentControl& ctrl = b.addComponent<M_AgentControl>();
    ctrl.camObj = &world.createObject("View", &b.transform()).transform();
    b.setActive(true);
    frames(1);
    EXPECT_EQ(ctrl.SwitchWeapon(), 0);
    EXPECT_EQ(ctrl.SwitchWeapon(1), 0);
    EXPECT_EQ(ctrl.currentGun.get(), nullptr);
    ctrl.FireWeapon();
    ctrl.MoveCharacter({0, 0, 1});
    ctrl.CameraControls(10, 0);
    // A full forward input keeps its length of 1 on the motor, so walking does not depend on
    // having a gun.
    EXPECT_NEAR(motor.inputMoveDirection.length(), 1, 1e-5f);
    // An empty log shows that no step failed quietly, since errors in a frame step are logged
    // rather than thrown to the test.
    EXPECT_TRUE(world.log().entries().empty()) << ::testing::PrintToString(logLines());
}

// Keeps a copy of every damage record its agent hears.
struct DamageLog {
    // Stored by value, so a record can still be examined after the raise that delivered it has
    // ended.
    std::vector<O_DamageObj> records;
    void heard(const O_DamageObj& d) { records.push_back(d); }
};

TEST_F(GunWiringTest, TheTakeDamageMessageBringsTheWholeRecordToTheAgent) {
    SceneObject& target = world.createObject("Target");
    M_GenericAgent& agent = target.addComponent<M_GenericAgent>();
    // A second object with its own agent and log shows that the message stays with the object it
    // is sent to.
    SceneObject& sibling = world.createObject("Sibling");
    M_GenericAgent& other = sibling.addComponent<M_GenericAgent>();
    DamageLog log, otherLog;
    agent.OnTakeDamageObj.add(&log, &DamageLog::heard);
    other.OnTakeDamageObj.add(&otherLog, &DamageLog::heard);
    SceneObject& bullet = world.createObject("Bullet");
    O_DamageObj record;
    record.damageInfo.damage = 40;
    record.damageInfo.typeOfDamage = game::TypeOfDamage::Heavy;
    record.damageInfo.weaponType = game::WeaponType::Dart;
    RayHit hit;
    hit.point = {1, 2, 3};
    hit.normal = {0, 0, -1};
    hit.distance = 7.5f;
    // Adds the hit and the source transform to the record; the damage and both types set above
    // must survive this.
    record.SetObject(hit, &bullet.transform());
    game::sendTakeDamage(target, record);
    ASSERT_EQ(log.records.size(), 1u);
    // Refers into the log's vector, so it is valid until another record is added. The second send
    // comes after its last use.
    const game::GiveDamage& got = log.records[0].damageInfo;
    EXPECT_EQ(got.damage, 40);
    EXPECT_EQ(got.typeOfDamage, game::TypeOfDamage::Heavy);
    EXPECT_EQ(got.weaponType, game::WeaponType::Dart);
    EXPECT_EQ(got.hitInfo.point, (Vec3{1, 2, 3}));
    EXPECT_EQ(got.hitInfo.normal, (Vec3{0, 0, -1}));
    EXPECT_EQ(got.hitInfo.distance, 7.5f);
    EXPECT_EQ(got.trans.get(), &bullet.transform());
    EXPECT_TRUE(otherLog.records.empty());
    // A switched-off target hears nothing.
    target.setActive(false);
    game::sendTakeDamage(target, record);
    EXPECT_EQ(log.records.size(), 1u);
}

class RayGunTest : public AgentRigTest {
protected:
    // A shooter at the origin looking along +z with the gun in its view, and a target with a
    // generic agent 10 m ahead.
    game::RayGun& range() {
        SceneObject& shooter = world.createObject("Shooter");
        shooter.transform().setPosition({0, 1, 0});
        shooter.addComponent<CharacterController>();  // the shot starts inside it
        SceneObject& view = world.createObject("View", &shooter.transform());
        game::RayGun& gun = view.addComponent<game::RayGun>();
        flash = &world.createObject("Flash", &view.transform());
        flash->setActive(false);
        gun.muzzleFlash = flash;
        target = &world.createObject("Target");
        target->transform().setPosition({0, 1, 10});
        target->addComponent<BoxCollider>().setSize({1, 2, 0.2f});
        agent = &target->addComponent<M_GenericAgent>();
        // The log belongs to the fixture, so it outlives the objects made here and collects across
        // several calls of range.
        agent->OnTakeDamageObj.add(&log, &DamageLog::heard);
        return gun;
    }

    SceneObject* flash = nullptr;
    SceneObject* target = nullptr;
    M_GenericAgent* agent = nullptr;
    DamageLog log;
};

TEST_F(RayGunTest, AShotHitsTheFirstColliderBeyondTheShooterWithItsRecord) {
    game::RayGun& gun = range();
    gun.damage = 30;
    gun.typeOfDamage = game::TypeOfDamage::Light;
    frames(1);
    gun.FireWeapon();  // switched out: nothing
    // The counter stays at zero, so a trigger pull on a gun that is not switched in is not counted
    // as a shot.
    EXPECT_EQ(gun.shots(), 0);
    gun.EnableWeapon();
    gun.FireWeapon();
    EXPECT_EQ(gun.shots(), 1);
    ASSERT_EQ(log.records.size(), 1u);
    const game::GiveDamage& got = log.records[0].damageInfo;
    EXPECT_EQ(got.damage, 30);
    EXPECT_EQ(got.typeOfDamage, game::TypeOfDamage::Light);
    // The test does not set this value; the gun fills it in itself.
    EXPECT_EQ(got.weaponType, game::WeaponType::Projectile);
    EXPECT_EQ(got.hitInfo.collider, target->getComponent<Collider>());
    EXPECT_NEAR(got.hitInfo.point.z, 9.9f, 1e-3f);
    // The source of the damage is the gun's own transform, not that of the shooter above it.
    EXPECT_EQ(got.trans.get(), &gun.transform());
    EXPECT_TRUE(flash->activeSelf());
    frames(4);  // the flash lasts 0.05 s
    EXPECT_FALSE(flash->activeSelf());
    // Beyond its range the gun still fires but hits nothing.
    gun.range = 5;
    // Gives the gun time to be ready again before the next pull, and the target's front face at
    // 9.9 is now out of reach.
    frames(20);
    gun.FireWeapon();
    EXPECT_EQ(gun.shots(), 2);
    EXPECT_EQ(log.records.size(), 1u);
}

// The trigger is pulled in every frame for one second, and the gun itself has to hold back the
// shots that come too early.
TEST_F(RayGunTest, HeldFireShootsOncePerFireRate) {
    struct Case {
        double fps;
        int shots;  // in one second of fire every frame, 0.15 s apart at least
    };
    // The interval is rounded up to whole frames. At 30 fps it takes 5 frames, with shots at 0, 5,
    // 10, 15, 20 and 25, so 6. At 60 fps it is 9 frames and at 144 fps 22, and both fit 7 shots.
    for (const Case c : {Case{30, 6}, Case{60, 7}, Case{144, 7}}) {
        SCOPED_TRACE(c.fps);
        // Removes the previous shooter and target. The log is a member of the fixture and survives
        // this, so it is cleared by hand.
        SceneBuildAccess::unloadSceneObjects(world);
        log.records.clear();
        game::RayGun& gun = range();
        frames(1, 1.0 / c.fps);
        gun.EnableWeapon();
        const int count = static_cast<int>(std::lround(c.fps));
        // A negative time means that no shot has been fired yet, so the first one has no gap to
        // check.
        double lastShot = -1;
        for (int i = 0; i < count; ++i) {
            // FireWeapon's result is read from the counter: a rise means that this pull really
            // fired.
            const int before = gun.shots();
            gun.FireWeapon();
            if (gun.shots() > before) {
                const double now = world.time().gameTime();
                if (lastShot >= 0) {
                    // The small tolerance absorbs rounding, which matters at 60 fps where nine
                    // frames come to exactly 0.15 s.
                    EXPECT_GE(now - lastShot, 0.15 - 1e-6);
                }
                lastShot = now;
            }
            frames(1, 1.0 / c.fps);
        }
        EXPECT_EQ(gun.shots(), c.shots);
        // One record per shot shows that each shot counted also reached the target.
        EXPECT_EQ(static_cast<int>(log.records.size()), c.shots);
    }
}

}  // namespace
}  // namespace agenttest
