#pragma once
// A world with physics and input for the trigger-zone tests: door assemblies laid out as scene
// data lay them out (root, door, "Zones" group, zone), visitors that move into zones, a player
// with DoorDetection, and a device whose held keys and mouse buttons a test sets.
#include <string>
#include <vector>

#include "DoorFixture.h"
#include "TestDevice.h"
#include "core/SceneObject.h"
#include "doors/DoorDetection.h"
#include "doors/DoorKey.h"
#include "doors/DoorTrigger.h"
#include "input/InputSystem.h"
#include "physics/Physics.h"
#include "render/Camera.h"

using namespace shadeon::game;

namespace doortest {

inline shadeon::InputConfig zoneInputConfig() {
    shadeon::InputConfig c;
    c.buttons = {{"Fire1", {shadeon::Key::LeftCtrl}, {0}}, {"DOOR", {shadeon::Key::E}, {}}};
    return c;
}

struct Assembly {
    shadeon::SceneObject* root = nullptr;
    DoorRotation* door = nullptr;
    DoorTrigger* zone = nullptr;
};

inline shadeon::app::StandardWorldSettings zoneSettings() {
    shadeon::app::StandardWorldSettings s;
    s.inputConfig = zoneInputConfig();
    return s;
}

class ZoneTest : public DoorWorldTest {
protected:
    ZoneTest() : DoorWorldTest(zoneSettings()) {}
    void SetUp() override {
        DoorWorldTest::SetUp();
        world.layers().setName(8, "Trigger Zones");
        inputSystem.setBackend(&device);
    }

    // A door assembly at `at`: a 1 x 2 x 0.1 door (own pivot unless `setupDoor` says otherwise)
    // and one 4 m cube zone of the given name around it.
    Assembly assembly(const std::string& zoneName, const std::function<void(DoorTrigger&)>& setupZone,
                      const std::function<void(DoorRotation&)>& setupDoor = {}, Vec3 at = {}) {
        Assembly a;
        a.root = &world.createObject("Assembly");
        a.root->transform().setPosition(at);
        a.door = &door([&](DoorRotation& r) {
            r.RotationTimeline = {loopedBlock(0, 4)};
            r.DoorScale = DoorRotation::ScaleOfDoor::Other;
            if (setupDoor) setupDoor(r);
        }, {}, 0, {1, 2, 0.1f}, &a.root->transform());
        shadeon::SceneObject& group = world.createObject("Zones", &a.root->transform());
        shadeon::SceneObject& z = world.createObject(zoneName, &group.transform());
        z.setActive(false);
        z.transform().setLocalPosition({0, 0, 0});
        auto& box = z.addComponent<shadeon::BoxCollider>();
        box.setTrigger(true);
        box.setSize({4, 4, 4});
        a.zone = &z.addComponent<DoorTrigger>();
        setupZone(*a.zone);
        z.setActive(true);
        world.step(0);
        return a;
    }
    // A moving collider (kinematic body) named `name`, 20 m away until moved in.
    shadeon::SceneObject& visitor(const std::string& name = "Visitor", const std::string& tag = "Untagged") {
        shadeon::SceneObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition({0, 0, -20});
        o.addComponent<shadeon::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        o.addComponent<shadeon::RigidBody>().setKinematic(true);
        return o;
    }
    // The player: a character controller with DoorDetection and a main camera looking along +z.
    DoorDetection& player(Vec3 at = {0, 0, -20}) {
        shadeon::SceneObject& o = world.createObject("Someone");
        o.transform().setPosition(at);
        o.addComponent<shadeon::CharacterController>();
        shadeon::SceneObject& cam = world.createObject("Camera", &o.transform());
        cam.setTag("MainCamera");
        cam.transform().setLocalPosition({0, 0.5f, 0});
        cam.addComponent<shadeon::Camera>();
        DoorDetection& d = o.addComponent<DoorDetection>();
        d.Reach = 10;
        world.step(0);
        return d;
    }
    static void moveTo(shadeon::SceneObject& o, Vec3 p) { o.transform().setPosition(p); }
    // Frames of one fixed step each.
    void steps(int n) {
        context.fixedSteps(n);
    }

    shadeon::PhysicsWorld& physics = standard.physics();
    shadeon::InputSystem& inputSystem = standard.inputSystem();
    shadeon::test::TestDevice device;
};

}  // namespace doortest
