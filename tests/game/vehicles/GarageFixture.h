#pragma once
// The garage level (scenes/garage.json) in the standard world on a phone: the cart, the player
// beside it and the touch controls with the enter-vehicle button; a device double whose touches
// the next frame reports.
#include <gtest/gtest.h>

#include <vector>

#include "StandardWorld.h"
#include "TestDevice.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/InputSystem.h"
#include "input/Touch.h"
#include "physics/Physics.h"
#include "vehicles/M_VehicleControl.h"
#include "vehicles/M_VehicleMotor.h"

namespace vehicletest {

class GarageTest : public ::testing::Test {
protected:
    // The enter-vehicle button on a 1920 x 1080 screen.
    static constexpr shadeon::Vec2 kEnterButton{1090, 324};

    void SetUp() override {
        shadeon::resetStaticState();
        standard.inputSystem().setBackend(&fingers);
        ASSERT_TRUE(world.scenes().loadSceneNow("garage"));
        frames(1);
        cart = world.find("Cart");
        player = world.find("Player");
        ASSERT_TRUE(cart && player);
        motor = cart->getComponent<shadeon::game::M_VehicleMotor>();
        control = cart->getComponent<shadeon::game::M_VehicleControl>();
        ASSERT_TRUE(motor && control);
        frames(40);  // settled on its wheels
    }
    void TearDown() override { shadeon::resetStaticState(); }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // A finger down on the enter-vehicle button for a frame, then lifted.
    void tapEnter(int finger = 5) {
        fingers.touch(finger, shadeon::TouchPhase::Began, kEnterButton);
        frames(1);
        fingers.touch(finger, shadeon::TouchPhase::Ended, kEnterButton);
        frames(1);
        fingers.touches.clear();
    }
    shadeon::Vec3 cartPosition() const { return cart->transform().position(); }
    float cartSpeed() const {
        return shadeon::Vec3::dot(cart->getComponent<shadeon::RigidBody>()->velocity(), cart->transform().forward());
    }

    static shadeon::app::StandardWorldSettings settings() {
        shadeon::app::StandardWorldSettings s;
        s.contentDir = SHADEON_SOURCE_DIR;
        s.platform = shadeon::Platform::Android;
        return s;
    }

    shadeon::app::StandardWorld standard{settings()};
    shadeon::World& world = standard.world();
    shadeon::test::TestDevice fingers;
    shadeon::SceneObject* cart = nullptr;
    shadeon::SceneObject* player = nullptr;
    shadeon::game::M_VehicleMotor* motor = nullptr;
    shadeon::game::M_VehicleControl* control = nullptr;
};

}  // namespace vehicletest
