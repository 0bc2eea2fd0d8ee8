// The shipped playground input scripts, played through the runner as `shadeon run` plays them:
// the player walks, turns, jumps, passes under the beam crouched and comes out standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"

namespace shadeon::app {
namespace {

struct Pose {
    double time;
    float x, y, z, yaw;
};

// The watched player's pose in every frame of a run of the playground.
std::vector<Pose> playPlayground(const std::string& platform, const std::string& script) {
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine({"run", "--scene", "playground", "--platform", platform, "--input",
                                        std::string(SHADEON_SOURCE_DIR) + "/config/" + script, "--seconds", "12",
                                        "--trace", "-", "--watch", "Player"},
                                       out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    std::vector<Pose> poses;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        EXPECT_NE(e["event"], "log") << line;
        if (e["event"] != "object") continue;
        const auto& p = e["position"];
        poses.push_back({e["time"].get<double>(), p[0].get<float>(), p[1].get<float>(), p[2].get<float>(),
                         e["euler"][1].get<float>()});
    }
    return poses;
}

TEST(PlaygroundScriptsTest, BothScriptsWalkTurnJumpAndCrouchUnderTheBeam) {
    for (auto [platform, script] : {std::pair{"android", "playground-android.input"},
                                    std::pair{"desktop", "playground-desktop.input"}}) {
        SCOPED_TRACE(platform);
        const std::vector<Pose> poses = playPlayground(platform, script);
        ASSERT_FALSE(poses.empty());
        bool turnedLeft = false, jumped = false, crouchedUnderBeam = true, underBeam = false;
        for (const Pose& p : poses) {
            turnedLeft |= std::abs(p.yaw - 270) < 0.5f;
            jumped |= p.y > 2;
            // Under the beam (x -22..-18, z 5..9, underside at 1.5) only a crouched capsule fits.
            if (p.x > -21.5f && p.x < -18.5f && p.z > 5.5f && p.z < 8.5f) {
                underBeam = true;
                crouchedUnderBeam &= p.y < 0.7f;
            }
        }
        EXPECT_TRUE(turnedLeft);
        EXPECT_TRUE(jumped);
        EXPECT_TRUE(underBeam);
        EXPECT_TRUE(crouchedUnderBeam);
        const Pose& last = poses.back();
        EXPECT_GT(last.z, 11);  // beyond the beam...
        EXPECT_NEAR(last.y, 1.08f, 0.01f);  // ...standing again
    }
}

TEST(PlaygroundScriptsTest, TheSprintButtonOutrunsWalking) {
    const std::vector<Pose> poses = playPlayground("android", "playground-android.input");
    // Top speed over a quarter second while walking to the beam's lane, and while sprinting.
    auto topSpeed = [&](double from, double to) {
        float best = 0;
        for (std::size_t i = 15; i < poses.size(); ++i) {
            if (poses[i].time < from || poses[i].time > to) continue;
            const float dx = poses[i].x - poses[i - 15].x, dz = poses[i].z - poses[i - 15].z;
            best = std::max(best, std::sqrt(dx * dx + dz * dz) / 0.25f);
        }
        return best;
    };
    EXPECT_NEAR(topSpeed(3.5, 5.0), 10, 1);  // samples of 12 or 13 fixed steps
    EXPECT_NEAR(topSpeed(10.2, 11.0), 15, 1);
}

}  // namespace
}  // namespace shadeon::app
