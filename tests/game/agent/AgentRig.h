#pragma once
// What the generic agent and self-contained agent tests stand on: the test device and the standard
// world with the game's scenes and input configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandardWorld.h"
#include "TestDevice.h"
#include "core/SceneManager.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/InputSystem.h"
#include "physics/Physics.h"

namespace agenttest {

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

    shadeon::test::TestDevice device;
    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::PhysicsWorld& physics = standard.physics();
};

}  // namespace agenttest
