#pragma once
// What the generic agent and self-contained agent tests stand on: a device double holding the
// keys, mouse, touches, axis readings and screen size of the next frame, and the standard world
// with the game's scenes and input configuration.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "StandardWorld.h"
#include "core/SceneManager.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/InputBackend.h"
#include "input/InputSystem.h"
#include "input/Key.h"
#include "input/RawInput.h"
#include "input/Touch.h"
#include "physics/Physics.h"

namespace agenttest {

class Device : public shadeon::InputBackend {
public:
    std::vector<shadeon::Touch> touches;
    std::vector<shadeon::Key> held;
    std::array<bool, shadeon::kMouseButtonCount> mouse{};
    shadeon::Vec2 mouseMotion;  // this frame only
    std::map<std::string, float, std::less<>> axes;
    int width = 1920, height = 1080;

    void poll(int, double, shadeon::RawInput& state) override {
        state.touches = touches;
        state.keys.reset();
        for (shadeon::Key k : held) state.setKey(k, true);
        state.mouseButtons = mouse;
        state.mouseMotion = mouseMotion;
        mouseMotion = {};
        state.axisOverrides = axes;
        state.screenWidth = width;
        state.screenHeight = height;
    }

    // One finger in one phase for the next frame; the touch list is replaced.
    void touch(int finger, shadeon::TouchPhase phase, shadeon::Vec2 at, shadeon::Vec2 delta = {}) {
        touches = {shadeon::Touch{finger, at, delta, 0, phase, 1}};
    }
};

class AgentRigTest : public ::testing::Test {
protected:
    explicit AgentRigTest(shadeon::Platform platform = shadeon::Platform::Desktop)
        : standard(settings(platform)) {}
    void SetUp() override {
        shadeon::resetStaticState();
        standard.inputSystem().setBackend(&device);
    }
    void TearDown() override { shadeon::resetStaticState(); }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // The log entries written so far, as text.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& e : world.log().entries()) out.push_back(e.text);
        return out;
    }

    static shadeon::app::StandardWorldSettings settings(shadeon::Platform platform) {
        shadeon::app::StandardWorldSettings s;
        s.contentDir = SHADEON_SOURCE_DIR;
        s.platform = platform;
        return s;
    }

    Device device;
    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::PhysicsWorld& physics = standard.physics();
};

}  // namespace agenttest
