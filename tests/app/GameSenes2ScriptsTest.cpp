// The shipped GAMESENES2 input scripts, played through the runner as `shadeon run` plays them:
// the self-contained agent looks around, walks to the cross wall, crouches through its low
// opening (standing up under the lintel is refused), stands beyond it, jumps, and shoots a target
// down with four shots that reach its generic agent as damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"

namespace shadeon::app {
namespace {

struct Frame {
    double time = 0;
    float x = 0, y = 0, z = 0, yaw = 0;
    float pitch = 0;  // the view's world angle about x; above 180 looks up
    bool crouching = false;
};

struct Played {
    std::vector<Frame> frames;
    std::vector<std::string> switched;  // "object=true|false", in trace order
    std::vector<int> health[3];         // TargetA ... TargetC, every frame
};

Played playGameSenes2(const std::string& platform, const std::string& script) {
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine({"run", "--scene", "GAMESENES2", "--platform", platform, "--input",
                                        std::string(SHADEON_SOURCE_DIR) + "/config/" + script, "--seconds", "11",
                                        "--trace", "-", "--watch", "Player", "--watch", "Player/Camera", "--probe",
                                        "Player:M_AgentControl.isCrouching", "--probe", "TargetA:TargetHealth.health",
                                        "--probe", "TargetB:TargetHealth.health", "--probe",
                                        "TargetC:TargetHealth.health"},
                                       out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    Played run;
    std::vector<Frame>& frames = run.frames;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        EXPECT_NE(e["event"], "log") << line;
        const std::size_t frame = e["frame"].get<std::size_t>();
        if (frames.size() <= frame) frames.resize(frame + 1);
        Frame& f = frames[frame];
        f.time = e["time"].get<double>();
        if (e["event"] == "object" && e["object"] == "Player") {
            const auto& p = e["position"];
            f.x = p[0].get<float>();
            f.y = p[1].get<float>();
            f.z = p[2].get<float>();
            f.yaw = e["euler"][1].get<float>();
        } else if (e["event"] == "object" && e["object"] == "Player/Camera") {
            f.pitch = e["euler"][0].get<float>();
        } else if (e["event"] == "probe" && e["object"] == "Player") {
            f.crouching = e["value"].get<bool>();
        } else if (e["event"] == "probe") {
            const std::string target = e["object"];
            run.health[target.back() - 'A'].push_back(e["value"].get<int>());
        } else if (e["event"] == "active") {
            run.switched.push_back(e["object"].get<std::string>() + (e["value"].get<bool>() ? "=true" : "=false"));
        }
    }
    return run;
}

TEST(GameSenes2ScriptsTest, BothScriptsLookWalkCrouchThroughTheOpeningJumpAndShootATargetDown) {
    struct Case {
        const char* platform;
        const char* script;
        int target;  // the one shot down: 1 the middle one, 2 the right-hand one
    };
    for (const Case& c : {Case{"desktop", "gamesenes2.input", 1}, Case{"android", "gamesenes2-android.input", 2}}) {
        SCOPED_TRACE(c.platform);
        const Played run = playGameSenes2(c.platform, c.script);
        const std::vector<Frame>& frames = run.frames;
        ASSERT_GT(frames.size(), 500u);
        bool turnedRight = false, lookedUp = false, jumped = false, passed = false, crouchedThrough = true;
        float stoppedAt = 0;
        for (const Frame& f : frames) {
            turnedRight |= std::abs(f.yaw - 45) < 0.5f;
            lookedUp |= f.pitch > 300 && f.pitch < 350;
            jumped |= f.y > 2;
            if (f.time > 3.6 && f.time < 3.95) stoppedAt = f.z;
            // In the opening (z 7 ... 9, lintel underside 1.5 m up) only a crouched capsule fits.
            if (f.z > 7.2f && f.z < 8.8f) {
                passed = true;
                crouchedThrough &= f.crouching && f.y < 0.7f;
            }
        }
        EXPECT_TRUE(turnedRight);
        EXPECT_TRUE(lookedUp);
        // Standing, the lintel stops the player in front of the wall.
        EXPECT_NEAR(stoppedAt, 6.42f, 0.05f);
        EXPECT_TRUE(passed);
        EXPECT_TRUE(crouchedThrough);  // the press under the lintel did not stand it up
        EXPECT_TRUE(jumped);
        const Frame& last = frames.back();
        EXPECT_GT(last.z, 11.5f);  // beyond the wall...
        EXPECT_FALSE(last.crouching);  // ...standing again,
        EXPECT_NEAR(last.y, 1.08f, 0.01f);  // back on the ground after the jump

        // Four shots, a muzzle flash each, 25 points off the target each; at 0 it falls, once.
        auto count = [&](const std::string& change) {
            return std::count(run.switched.begin(), run.switched.end(), change);
        };
        EXPECT_EQ(count("Player/Camera/Gun/Flash=true"), 4);
        const std::string target = std::string("Target") + static_cast<char>('A' + c.target);
        std::vector<int> levels;
        for (int h : run.health[c.target])
            if (levels.empty() || levels.back() != h) levels.push_back(h);
        EXPECT_EQ(levels, (std::vector<int>{100, 75, 50, 25, 0}));
        EXPECT_EQ(count(target + "/Standing=false"), 1);
        EXPECT_EQ(count(target + "/Down=true"), 1);
        for (int other = 0; other < 3; ++other) {
            if (other == c.target) continue;
            EXPECT_EQ(run.health[other].back(), 100) << other;
        }
    }
}

}  // namespace
}  // namespace shadeon::app
