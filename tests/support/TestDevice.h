#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input/InputBackend.h"
#include "input/RawInput.h"
#include "input/Touch.h"
#include "math/Vec3.h"

namespace shadeon::test {

// A phone or computer the test holds in its hand: the fingers on the screen, the keys held,
// axis values given directly, the accelerometer and the screen size, all read by every frame's
// input snapshot until the test changes them.
class TestDevice : public InputBackend {
public:
    std::vector<Touch> touches;
    std::vector<Key> held;
    std::map<std::string, float, std::less<>> axes;
    Vec3 tilt;
    int width = 1920, height = 1080;

    void poll(int, double, RawInput& state) override {
        state.touches = touches;
        state.keys.reset();
        for (Key k : held) state.setKey(k, true);
        state.axisOverrides = axes;
        state.tilt = tilt;
        state.screenWidth = width;
        state.screenHeight = height;
    }
};

}  // namespace shadeon::test
