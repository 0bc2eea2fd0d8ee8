#pragma once
#include <gtest/gtest.h>

#include <string>

#include "GameClasses.h"
#include "core/Core.h"

namespace flowtest {

// Sets a world up on the game's own scenes, as the runner does.
inline void useGameScenes(shadeon::World& w) {
    shadeon::game::registerGameClasses();
    w.layers().loadFile(std::string(SHADEON_SOURCE_DIR) + "/config/layers.json");
    w.scenes().setContentRoot(SHADEON_SOURCE_DIR);
    w.scenes().setStepLocked(true);
}

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        useGameScenes(world);
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    const std::string& scene() const { return const_cast<shadeon::World&>(world).scenes().activeSceneName(); }
    shadeon::World world;
};

}  // namespace flowtest
