#pragma once
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/World.h"

namespace shadeon::test {

// Steps a test's world: whole frames of a fixed length, or fixed physics steps, and the log the
// world captured meanwhile. A fixture derives from it next to ::testing::Test, handing it its
// world and its usual frame length.
class WorldContext {
public:
    explicit WorldContext(World& world, double frameSeconds = 1.0 / 60) : world_(world), frameSeconds_(frameSeconds) {}

    // `n` frames of `dt` seconds each (the fixture's frame length when not given).
    void frames(int n, double dt = 0) {
        const double d = dt > 0 ? dt : frameSeconds_;
        for (int i = 0; i < n; ++i) world_.step(d);
    }
    // `n` frames that each run exactly one fixed step of `step` seconds (the default one).
    void fixedSteps(int n = 1, double step = 0.02) { frames(n, step); }

    // The texts of the error entries logged so far, for assertion messages.
    std::vector<std::string> loggedErrors() const {
        std::vector<std::string> out;
        for (const LogEntry& e : world_.log().entries())
            if (e.level == LogLevel::Error) out.push_back(e.text);
        return out;
    }

private:
    World& world_;
    double frameSeconds_;
};

}  // namespace shadeon::test
