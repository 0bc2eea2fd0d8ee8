#pragma once
// The device the on-screen control tests drive: the touches, held keys, axis readings and screen
// size of the next frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input/InputBackend.h"
#include "input/Key.h"
#include "input/RawInput.h"
#include "input/Touch.h"

namespace inputtest {

class TouchDevice : public shadeon::InputBackend {
public:
    std::vector<shadeon::Touch> touches;
    std::vector<shadeon::Key> held;
    std::map<std::string, float, std::less<>> axes;
    int width = 1920, height = 1080;
    void poll(int, double, shadeon::RawInput& state) override {
        state.touches = touches;
        state.keys.reset();
        for (shadeon::Key k : held) state.setKey(k, true);
        state.axisOverrides = axes;
        state.screenWidth = width;
        state.screenHeight = height;
    }
};

}  // namespace inputtest
