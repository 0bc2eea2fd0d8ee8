/*
 * Gives the flow tests a fresh standard world on the real scene files, plus helpers to run frames
 * and read the active scene's name.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "StandardWorld.h"
#include "core/SceneManager.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "WorldContext.h"

namespace flowtest {

// The runner's world on the game's own scenes.
inline shadeon::app::StandardWorldSettings gameScenes() {
    shadeon::app::StandardWorldSettings s;
    s.contentDir = SHADEON_SOURCE_DIR;
    return s;
}

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        context.frames(n, dt);
    }
    const std::string& scene() const { return const_cast<shadeon::World&>(world).scenes().activeSceneName(); }
    // Order matters: members are built top to bottom, and each of these three needs the one before
    // it.
    shadeon::app::StandardWorld standard{gameScenes()};
    shadeon::World& world = standard.world();
    shadeon::test::WorldContext context{world, 1.0 / 60};
};

}  // namespace flowtest
