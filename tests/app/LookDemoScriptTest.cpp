// The look demo's input script played through the runner: every script's object moves as its
// script says (walker, view and gun, leaning walker, turret, tilting board, finger markers), and
// the trace is the same run to run.
#include <gtest/gtest.h>

#include <map>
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
    float p[3], e[3];
};

struct DemoRun {
    std::string trace;
    std::map<std::string, std::vector<Pose>> poses;
    std::vector<std::string> logs;
};

DemoRun playLookDemo() {
    std::vector<std::string> args{"run", "--scene", "lookdemo", "--input",
                                  std::string(SHADEON_SOURCE_DIR) + "/config/lookdemo.input", "--seconds", "10",
                                  "--trace", "-"};
    for (const char* w : {"Walker", "Walker/View", "Walker/View/Gun", "Leaner", "Turret", "TiltRig/Board", "MarkerL",
                          "MarkerR"}) {
        args.push_back("--watch");
        args.push_back(w);
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    DemoRun r;
    r.trace = out.str();
    std::istringstream lines(r.trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j["event"] == "log") r.logs.push_back(j["text"]);
        if (j["event"] != "object") continue;
        Pose p{j["time"].get<double>(), {}, {}};
        for (int i = 0; i < 3; ++i) {
            p.p[i] = j["position"][i].get<float>();
            p.e[i] = j["euler"][i].get<float>();
        }
        r.poses[j["object"].get<std::string>()].push_back(p);
    }
    return r;
}

// The pose of an object at the first frame at or after `t` seconds.
const Pose& at(const DemoRun& r, const std::string& object, double t) {
    for (const Pose& p : r.poses.at(object))
        if (p.time >= t - 1e-9) return p;
    return r.poses.at(object).back();
}

// Signed angle in (-180, 180] of an angle read in [0, 360).
float signedAngle(float a) { return a > 180 ? a - 360 : a; }

TEST(LookDemoScriptTest, EveryScriptsObjectMovesAsItsScriptSays) {
    const DemoRun r = playLookDemo();
    ASSERT_EQ(r.poses.size(), 8u);

    // Walking with W and turning with the mouse: the walker moves and yaws, its body upright.
    EXPECT_GT(at(r, "Walker", 2.6).p[2] - at(r, "Walker", 0.4).p[2], 2);
    EXPECT_NEAR(at(r, "Walker", 2.6).e[1], 48, 1);
    EXPECT_NEAR(signedAngle(at(r, "Walker", 2.6).e[0]), 0, 0.01f);
    // Looking up: the view pitches up, within its 20 degree limit.
    EXPECT_LT(signedAngle(at(r, "Walker/View", 4.5).e[0]), -10);
    EXPECT_GE(signedAngle(at(r, "Walker/View", 4.5).e[0]), -20.01f);

    // The gun bobs while walking, and its recoil clip kicks it up when firing at 3 s.
    float lowest = 10, highest = -10;
    for (const Pose& p : r.poses.at("Walker/View/Gun"))
        if (p.time > 1.5 && p.time < 2.4) {
            lowest = std::min(lowest, p.p[1]);
            highest = std::max(highest, p.p[1]);
        }
    EXPECT_GT(highest - lowest, 0.02f);
    EXPECT_LT(signedAngle(at(r, "Walker/View/Gun", 3.05).e[0]), -8);
    EXPECT_NEAR(signedAngle(at(r, "Walker/View/Gun", 3.4).e[0]), 0, 2);

    // The walker under a tilted gravity leans to it (-17.8 degrees about z).
    EXPECT_NEAR(signedAngle(at(r, "Leaner", 3).e[2]), -17.8f, 0.3f);

    // The turret turns with the mouse and its pitch stops at 45 degrees.
    EXPECT_NEAR(at(r, "Turret", 2).e[1], 48, 0.5f);
    EXPECT_NEAR(signedAngle(at(r, "Turret", 4.5).e[0]), -45, 0.01f);

    // The board leans with the tilt and levels again once the phone lies flat.
    EXPECT_GT(std::abs(signedAngle(at(r, "TiltRig/Board", 5).e[0])), 3);
    EXPECT_GT(std::abs(signedAngle(at(r, "TiltRig/Board", 5.9).e[1])), 3);
    EXPECT_NEAR(signedAngle(at(r, "TiltRig/Board", 9).e[0]), 0, 0.1f);

    // One finger moves the left marker; two fingers place both markers apart.
    const Pose& l1 = at(r, "MarkerL", 5.7);
    const Pose& l2 = at(r, "MarkerL", 6.3);
    EXPECT_NE(l1.p[0], l2.p[0]);
    EXPECT_EQ(at(r, "MarkerR", 6.3).p[0], 1);  // not yet touched
    const Pose& r2 = at(r, "MarkerR", 7.5);
    EXPECT_GT(std::abs(r2.p[0] - at(r, "MarkerL", 7.5).p[0]), 1);

    // The jump at 8.5 s.
    EXPECT_GT(at(r, "Walker", 8.9).p[1], at(r, "Walker", 8.4).p[1] + 0.3f);

    EXPECT_EQ(r.logs, (std::vector<std::string>{
                          "Animation on 'Walker/View/Gun': clip \"gun_fire\" names \"Muzzle/Flash\", which does not "
                          "exist; its curves there are left out",
                          "ceshi:1", "ceshi:1"}));
    EXPECT_EQ(playLookDemo().trace, r.trace);
}

}  // namespace
}  // namespace shadeon::app
