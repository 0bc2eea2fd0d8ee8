// The shipped garage script played through the runner as `shadeon run` plays it: the player
// gets into the cart, drives it up the ramp onto the flat top, and gets out there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"

namespace vehicletest {
namespace {

struct Sample {
    float x = 0, y = 0, z = 0, pitch = 0;
};

struct GarageRun {
    std::string trace;
    std::map<std::string, std::vector<Sample>> watched;  // by object, one per frame
    std::vector<float> rpm;                               // the front left wheel, one per frame
    int logs = 0;
};

GarageRun playGarage() {
    std::ostringstream out, err;
    shadeon::app::CommandLine cmd = shadeon::app::parseCommandLine(
        {"run", "--scene", "garage", "--platform", "android", "--input",
         std::string(SHADEON_SOURCE_DIR) + "/config/garage.input", "--seconds", "8", "--trace", "-", "--watch", "Cart",
         "--watch", "Player", "--watch", "Cart/Models/FL", "--probe", "Cart/Wheels/FL:WheelCollider.rpm"},
        out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(shadeon::app::runTrace(cmd.run, out, err), 0) << err.str();
    GarageRun run;
    run.trace = out.str();
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "log") ++run.logs;
        if (e["event"] == "probe") run.rpm.push_back(e["value"].get<float>());
        if (e["event"] != "object") continue;
        const auto& p = e["position"];
        run.watched[e["object"].get<std::string>()].push_back(
            {p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), e["euler"][0].get<float>()});
    }
    return run;
}

TEST(GarageScriptTest, TheCartDrivesUpTheRampWithThePlayerAndLetsItOutOnTop) {
    const GarageRun run = playGarage();
    EXPECT_EQ(run.logs, 0);
    const std::vector<Sample>& cart = run.watched.at("Cart");
    const std::vector<Sample>& player = run.watched.at("Player");
    const std::vector<Sample>& model = run.watched.at("Cart/Models/FL");
    ASSERT_EQ(cart.size(), 480u);
    ASSERT_EQ(player.size(), cart.size());

    // Parked until the player is in (0.5 s), then forward along z only, up the ramp (rising
    // 2.59 m from z = 8) onto its flat top, where it stops before the far end (z = 29.66).
    EXPECT_NEAR(cart[25].z, 2, 1e-3f);
    bool climbed = false;
    for (std::size_t i = 60; i < cart.size(); ++i) {
        EXPECT_GE(cart[i].z, cart[i - 1].z - 1e-4f) << "frame " << i;
        EXPECT_NEAR(cart[i].x, 0, 0.01f);
        const bool onRamp = cart[i].z > 10 && cart[i].z < 16;
        if (onRamp) climbed |= cart[i].pitch > 340 && cart[i].pitch < 350;  // nose up about 15 degrees
    }
    EXPECT_TRUE(climbed);
    const Sample& parked = cart.back();
    EXPECT_GT(parked.z, 20);
    EXPECT_LT(parked.z, 28);
    EXPECT_NEAR(parked.y, 2.588f + 0.375f, 0.01f);  // on its wheels on the top
    EXPECT_NEAR(cart[cart.size() - 60].z, parked.z, 1e-3f);

    // The player rides on the seat, 1.25 m above the cart's centre, until it gets out (6 s) and
    // stands on the top beside the cart.
    for (int i = 40; i < 6 * 60; ++i) {
        const float dx = player[i].x - cart[i].x, dy = player[i].y - cart[i].y, dz = player[i].z - cart[i].z;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), std::sqrt(1.25f * 1.25f + 0.3f * 0.3f), 1e-3f) << i;
        EXPECT_GT(dy, 1.1f) << i;
    }
    const Sample& out = player.back();
    EXPECT_NEAR(out.x, -1.6f, 0.01f);
    EXPECT_NEAR(out.y, 2.588f + 1.08f, 0.01f);
    EXPECT_NEAR(out.z, parked.z - 0.3f, 0.05f);

    // The wheels turned while it drove: forward rpm, and the wheel model spun and followed the
    // suspension up the ramp.
    ASSERT_EQ(run.rpm.size(), cart.size());
    EXPECT_GT(*std::max_element(run.rpm.begin(), run.rpm.end()), 200);
    // (Stopping on braked wheels, the body pitches back a little: the mount moves back.)
    EXPECT_GT(*std::min_element(run.rpm.begin(), run.rpm.end()), -1.5f);
    EXPECT_NEAR(run.rpm.back(), 0, 0.01f);
    int pitchChanges = 0;
    for (std::size_t i = 61; i < 250; ++i) pitchChanges += model[i].pitch != model[i - 1].pitch;
    EXPECT_GT(pitchChanges, 100);
    EXPECT_GT(model.back().y, 2.588f + 0.29f);
}

TEST(GarageScriptTest, TheSameRunGivesTheSameTrace) { EXPECT_EQ(playGarage().trace, playGarage().trace); }

}  // namespace
}  // namespace vehicletest
