#pragma once
// A world with physics for the physics tests: helpers to place colliders and bodies, a
// behaviour that records volume and controller-contact notifications, and frame stepping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "WorldContext.h"

namespace shadeon::test {

// Notifications in the order they arrived, e.g. "enter Zone Ball": the receiving object, then
// the other party's collider object.
inline std::vector<std::string>& physicsEvents() {
    static std::vector<std::string> list;
    return list;
}

class Recorder : public Behaviour, public VolumeListener, public ControllerContactListener {
public:
    // Runs after an event is recorded, so a test can act in the middle of notifications.
    std::function<void(const std::string& kind, Collider& other)> onVolume;
    std::vector<ControllerHit> contacts;

    void onVolumeEnter(Collider& other) override { volume("enter", other); }
    void onVolumeStay(Collider& other) override { volume("stay", other); }
    void onVolumeLeave(Collider& other) override { volume("leave", other); }
    void onControllerContact(const ControllerHit& hit) override {
        contacts.push_back(hit);
        physicsEvents().push_back("contact " + object().name() + " " + hit.collider->object().name());
    }

    static void describe(ClassBuilder<Recorder>& c) { c.name("Recorder").base<Behaviour>(); }

private:
    void volume(const std::string& kind, Collider& other) {
        physicsEvents().push_back(kind + " " + object().name() + " " + other.object().name());
        if (onVolume) onVolume(kind, other);
    }
};

// Runs a script step in every fixed step, as a behaviour would.
class FixedDriver : public Behaviour {
public:
    std::function<void()> step;
    void onFixedStep() override {
        if (step) step();
    }
    static void describe(ClassBuilder<FixedDriver>& c) { c.name("FixedDriver").base<Behaviour>(); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { physicsEvents().clear(); }

    SceneObject& object(const std::string& name, Vec3 position, int layer = 0) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }
    BoxCollider& box(const std::string& name, Vec3 position, Vec3 size = Vec3::one(), int layer = 0) {
        SceneObject& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(position);
        BoxCollider& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        return b;
    }
    SphereCollider& sphere(const std::string& name, Vec3 position, float radius = 0.5f) {
        SphereCollider& s = object(name, position).addComponent<SphereCollider>();
        s.setRadius(radius);
        return s;
    }
    // A floor whose top face is at y = 0.
    BoxCollider& floor(float size = 40) { return box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
    Recorder& recorder(SceneObject& o) { return o.addComponent<Recorder>(); }

    // World frames of exactly one fixed step (0.02 s) each.
    void fixedSteps(int n = 1) {
        context.frames(n, 0.02);
    }
    std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        out.swap(physicsEvents());
        return out;
    }

    World world;

    shadeon::test::WorldContext context{world, 0.02};
    PhysicsWorld physics{world};
};

}  // namespace shadeon::test
