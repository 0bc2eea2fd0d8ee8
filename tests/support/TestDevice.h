#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input/InputBackend.h"
#include "input/Key.h"
#include "input/RawInput.h"
#include "input/Touch.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace shadeon::test {

// A phone or computer the test holds in its hand: the fingers on the screen, the keys and mouse
// buttons held, the cursor, axis values given directly, the accelerometer and the screen size,
// all read by every frame's input snapshot until the test changes them. The mouse motion counts
// for the next frame only.
class TestDevice : public InputBackend {
public:
    std::vector<Touch> touches;
    std::vector<Key> held;
    std::array<bool, kMouseButtonCount> mouseButtons{};
    Vec2 mousePosition;
    Vec2 mouseMotion;
    std::map<std::string, float, std::less<>> axes;
    Vec3 tilt;
    int width = 1920, height = 1080;

    void poll(int, double, RawInput& state) override {
        state.touches = touches;
        state.keys.reset();
        for (Key k : held) state.setKey(k, true);
        state.mouseButtons = mouseButtons;
        state.mousePosition = mousePosition;
        state.mouseMotion = mouseMotion;
        mouseMotion = {};
        state.axisOverrides = axes;
        state.tilt = tilt;
        state.screenWidth = width;
        state.screenHeight = height;
    }

    // One finger in one phase for the next frame; the touch list is replaced.
    void touch(int finger, TouchPhase phase, Vec2 at, Vec2 delta = {}) { touches = {Touch{finger, at, delta, 0, phase, 1}}; }
};

}  // namespace shadeon::test
