#pragma once
// The game's world with the shipped input configuration and a device double whose touches,
// axes, keys, tilt and screen size the tests set before each frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StandardWorld.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/InputBackend.h"
#include "input/RawInput.h"
#include "input/Touch.h"
#include "TestDevice.h"

namespace inputtest {

using LookDevice = shadeon::test::TestDevice;

class LookRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        standard.inputSystem().setBackend(&device);
    }
    void TearDown() override { shadeon::resetStaticState(); }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    static shadeon::app::StandardWorldSettings settings() {
        shadeon::app::StandardWorldSettings s;
        s.contentDir = SHADEON_SOURCE_DIR;
        return s;
    }

    shadeon::app::StandardWorld standard{settings()};
    shadeon::World& world = standard.world();
    LookDevice device;
};

}  // namespace inputtest
