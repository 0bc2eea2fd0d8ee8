#pragma once
// What the on-screen control tests stand on: a device double with the touches, held keys, axis
// readings and screen size of the next frame, and a world with the input hub, a GUI camera and
// buttons over unit quads in front of it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "StandardWorld.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/FPS_Input.h"
#include "input/InputBackend.h"
#include "input/InputSystem.h"
#include "input/Key.h"
#include "input/RawInput.h"
#include "input/Touch.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "TestDevice.h"

using namespace shadeon::game;

namespace inputtest {

using TouchDevice = shadeon::test::TestDevice;

class ButtonRigTest : public ::testing::Test {
protected:
    explicit ButtonRigTest(shadeon::InputConfig config = {}) : standard(withInput(std::move(config))) {}
    void SetUp() override {
        shadeon::resetStaticState();
        inputSystem.setBackend(&device);
        world.createObject("Hub").addComponent<FPS_Input>();
        shadeon::SceneObject& camObject = world.createObject("GuiCamera");
        camObject.transform().setPosition({0, 0, -10});
        cam = &camObject.addComponent<shadeon::Camera>();
    }
    void TearDown() override { shadeon::resetStaticState(); }

    // A button of type B over its own unit quad centred at (x, 0, 0), its record and settings
    // filled before it starts, as scene data are.
    template <class B, class Fill>
    B& button(float x, Fill fill) {
        shadeon::SceneObject& quad = world.createObject("Quad");
        quad.transform().setPosition({x, 0, 0});
        shadeon::BoxCollider& box = quad.addComponent<shadeon::BoxCollider>();
        box.setSize({1, 1, 0.1f});
        shadeon::SceneObject& o = world.createObject("Button");
        o.setActive(false);
        B& b = o.addComponent<B>();
        b.btnInfo.collider = &box;
        b.btnInfo.guiCam = cam;
        fill(b);
        o.setActive(true);
        return b;
    }
    template <class B>
    B& button(float x) {
        return button<B>(x, [](B&) {});
    }

    static shadeon::app::StandardWorldSettings withInput(shadeon::InputConfig config) {
        shadeon::app::StandardWorldSettings s;
        s.inputConfig = std::move(config);
        return s;
    }

    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::PhysicsWorld& physics = standard.physics();
    shadeon::InputSystem& inputSystem = standard.inputSystem();
    TouchDevice device;
    shadeon::Camera* cam = nullptr;
};

}  // namespace inputtest
