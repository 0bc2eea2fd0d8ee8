#pragma once
// The game's world for the agent and crouch tests: a floor, boxes, a capsule player, and
// the playground level loaded from the game's scenes.
#include <gtest/gtest.h>

#include <string>

#include "StandardWorld.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "WorldContext.h"

namespace playertest {

// The gap the controller keeps between its capsule and the ground.
constexpr float kSkin = 0.08f;

class PlayerLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
    }
    void TearDown() override { shadeon::resetStaticState(); }

public:
    // Public, so case tables can build scenery through the fixture.

    shadeon::BoxCollider& box(const std::string& name, shadeon::Vec3 centre, shadeon::Vec3 size) {
        shadeon::SceneObject& o = world.createObject(name);
        o.transform().setPosition(centre);
        shadeon::BoxCollider& b = o.addComponent<shadeon::BoxCollider>();
        b.setSize(size);
        return b;
    }
    // A floor whose top face is at y = 0.
    void floor() { box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }
    // An object with a 2 m capsule (radius 0.5, centre at the object) resting on the ground at
    // `feet`, and a camera holder child at local height 0.5.
    shadeon::CharacterController& player(shadeon::Vec3 feet) {
        shadeon::SceneObject& o = world.createObject("Player");
        o.setTag("Player");
        o.transform().setPosition(feet + shadeon::Vec3{0, 1 + kSkin, 0});
        shadeon::SceneObject& cam = world.createObject("Camera", &o.transform());
        cam.transform().setLocalPosition({0, 0.5f, 0});
        return o.addComponent<shadeon::CharacterController>();
    }
    bool loadPlayground() { return world.scenes().loadSceneNow("playground"); }
    void frames(int n, double dt = 1.0 / 60.0) {
        context.frames(n, dt);
    }

    shadeon::app::StandardWorld standard{contentSettings()};
    shadeon::World& world = standard.world();
    shadeon::test::WorldContext context{world, 1.0 / 60};
    shadeon::PhysicsWorld& physics = standard.physics();

private:
    static shadeon::app::StandardWorldSettings contentSettings() {
        shadeon::app::StandardWorldSettings s;
        s.contentDir = SHADEON_SOURCE_DIR;
        return s;
    }
};

}  // namespace playertest
