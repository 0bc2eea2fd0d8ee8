#pragma once
// A small world for the character motor tests: ground pieces, a capsule player whose plain motor
// is driven by an owner behaviour the way a player agent drives it, and per-step hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "StandardWorld.h"
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Time.h"
#include "core/World.h"
#include "math/Scalar.h"
#include "physics/Physics.h"
#include "player/M_CharacterMotor.h"
#include "player/O_CharacterMotor.h"
#include "WorldContext.h"

using namespace shadeon::game;

namespace motortest {

using shadeon::Vec3;

constexpr float kSkin = 0.08f;          // the controller's gap to the ground
constexpr float kFixedStep = 0.02f;     // the engine's fixed step [Unit: s]
constexpr double kFrame = 1.0 / 60.0;   // one rendered frame [Unit: s]

// Height of the 2 m capsule's centre when it rests on ground at height y.
constexpr float restingAt(float y) { return y + 1 + kSkin; }

inline float horizontalSpeed(Vec3 v) { return Vec3{v.x, 0, v.z}.length(); }

// Owns a plain motor and drives it as a player agent does: frame and fixed steps, contacts.
// The hooks run around the motor's fixed step, so a test can set input and watch each step.
class MotorOwner : public shadeon::Behaviour, public shadeon::ControllerContactListener {
public:
    O_CharacterMotor motor;
    std::function<void()> beforeFixed, afterFixed;
    // Climbs on contact with an object named "Ladder", as the player agent does.
    bool laddersByName = false;
    int fixedSteps = 0;  // fixed steps run so far

    void onFrame() override { motor.onFrame(); }
    void onFixedStep() override {
        ++fixedSteps;
        if (beforeFixed) beforeFixed();
        motor.onFixedStep();
        if (afterFixed) afterFixed();
    }
    void onControllerContact(const shadeon::ControllerHit& hit) override {
        motor.OnControllerColliderHit(hit);
        if (laddersByName && hit.collider->object().name() == "Ladder")
            motor.ladder.GetOnLadder(static_cast<float>(time().gameTime()));
    }

    static void describe(shadeon::ClassBuilder<MotorOwner>& c) {
        c.name("MotorOwner").base<shadeon::Behaviour>();
        c.field("motor", &MotorOwner::motor);
    }
};

// Moves and turns its object steadily in every fixed step: moving ground.
class Conveyor : public shadeon::Behaviour {
public:
    Vec3 velocity;   // [Unit: m/s]
    float spin = 0;  // [Unit: degrees/s] about the vertical
    void onFixedStep() override {
        const float dt = time().frameTime();
        transform().setPosition(transform().position() + velocity * dt);
        if (spin != 0) transform().rotate({0, spin * dt, 0}, shadeon::Space::World);
    }
    static void describe(shadeon::ClassBuilder<Conveyor>& c) { c.name("Conveyor").base<shadeon::Behaviour>(); }
};

// Runs a hook in every fixed step; placed after a motor on its object, it sees each step's result.
class StepProbe : public shadeon::Behaviour {
public:
    std::function<void()> fixed;
    int fixedSteps = 0;
    void onFixedStep() override {
        ++fixedSteps;
        if (fixed) fixed();
    }
    static void describe(shadeon::ClassBuilder<StepProbe>& c) { c.name("StepProbe").base<shadeon::Behaviour>(); }
};

// One standard world. Tests that compare several set-ups build one rig per case.
class MotorRig {
public:
    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::test::WorldContext context{world, kFrame};
    shadeon::PhysicsWorld& physics = standard.physics();
    shadeon::SceneObject* playerObject = nullptr;
    shadeon::CharacterController* cc = nullptr;
    MotorOwner* owner = nullptr;

    shadeon::BoxCollider& box(const std::string& name, Vec3 centre, Vec3 size) {
        shadeon::SceneObject& o = world.createObject(name);
        o.transform().setPosition(centre);
        shadeon::BoxCollider& b = o.addComponent<shadeon::BoxCollider>();
        b.setSize(size);
        return b;
    }
    // A floor whose top face is at height y.
    shadeon::BoxCollider& floor(float y = 0, float size = 80) { return box("Floor", {0, y - 0.5f, 0}, {size, 1, size}); }
    // A plane rising along +x from (x0, y0) at `degrees`, `run` metres long horizontally, across z
    // from -width / 2 to width / 2.
    void ramp(float degrees, float x0, float y0, float run, float width = 12) {
        const float rise = run * std::tan(degrees * shadeon::kDeg2Rad), w = width / 2;
        shadeon::SceneObject& o = world.createObject("Ramp");
        o.addComponent<shadeon::MeshCollider>().setMesh(
            {{x0, y0, -w}, {x0, y0, w}, {x0 + run, y0 + rise, w}, {x0 + run, y0 + rise, -w}}, {0, 1, 2, 0, 2, 3});
    }
    // Ground that moves at `velocity` and turns at `spin`, top face at height y.
    shadeon::SceneObject& movingGround(Vec3 velocity, float spin = 0, float y = 0, Vec3 size = {8, 1, 8}) {
        shadeon::SceneObject& o = box("Platform", {0, y - 0.5f, 0}, size).object();
        Conveyor& c = o.addComponent<Conveyor>();
        c.velocity = velocity;
        c.spin = spin;
        return o;
    }

    // A 2 m capsule (radius 0.5, centre at the object) with its feet at `feet`, facing +z, and the
    // owner of its plain motor. Its behaviours start before the next fixed step.
    O_CharacterMotor& player(Vec3 feet, float yaw = 0) {
        playerObject = &world.createObject("Player");
        playerObject->transform().setPosition(feet + Vec3{0, 1 + kSkin, 0});
        playerObject->transform().setEuler({0, yaw, 0});
        world.createObject("Camera", &playerObject->transform()).transform().setLocalPosition({0, 0.5f, 0});
        cc = &playerObject->addComponent<shadeon::CharacterController>();
        owner = &playerObject->addComponent<MotorOwner>();
        owner->motor.tr = &playerObject->transform();
        owner->motor.controller = cc;
        playerObject->addComponent<StepProbe>();
        world.step(0);
        return owner->motor;
    }
    // The same capsule with the component motor, which the engine runs by itself, and a probe
    // that runs after it.
    KONGZHI::M_CharacterMotor& componentPlayer(Vec3 feet, const std::string& name = "Player") {
        playerObject = &world.createObject(name);
        playerObject->transform().setPosition(feet + Vec3{0, 1 + kSkin, 0});
        cc = &playerObject->addComponent<shadeon::CharacterController>();
        auto& m = playerObject->addComponent<KONGZHI::M_CharacterMotor>();
        playerObject->addComponent<StepProbe>();
        world.step(0);
        return m;
    }
    StepProbe& probe() { return *playerObject->getComponent<StepProbe>(); }
    O_CharacterMotor& motor() { return owner->motor; }
    Vec3 position() const { return playerObject->transform().position(); }
    // Height of the capsule's lowest point.
    float feet() const { return position().y - 1; }

    // Runs whole frames of 1/60 s.
    void frames(int n) {
        context.frames(n, kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // Runs frames until `n` more fixed steps have run.
    void fixed(int n) {
        const int until = probe().fixedSteps + n;
        while (probe().fixedSteps < until) world.step(kFrame);
    }
    // Runs fixed steps until `done` holds after one, at most `limit`; true when it held.
    bool fixedUntil(const std::function<bool()>& done, int limit = 1000) {
        bool held = false;
        auto previous = probe().fixed;
        probe().fixed = [&] {
            if (previous) previous();
            if (!held && done()) held = true;
        };
        for (int i = 0; i < limit && !held; ++i) fixed(1);
        probe().fixed = previous;
        return held;
    }
    // Holds the input from now on, for every later step.
    void walk(Vec3 input) { motor().inputMoveDirection = input; }
};

class MotorTest : public ::testing::Test {
protected:
    void SetUp() override { shadeon::resetStaticState(); }
    void TearDown() override { shadeon::resetStaticState(); }
};

}  // namespace motortest
