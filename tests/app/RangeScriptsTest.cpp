// The range played through the runner with its shipped script: every shot sounds, pooled flash
// copies come and go, the ammunition counter follows fire and reload, the switch changes guns,
// each target takes the damage of what hit it with its surface's effects, and the menu's Range
// button opens the range.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"
#include "TempDir.h"

namespace shadeon::app {
namespace {

struct RangeRun {
    std::string trace;
    std::map<std::string, int> sounds;      // by clip
    std::map<std::string, int> activated;   // copies switched on, by path and by name
    std::map<std::string, int> mostActive;  // most copies of one name on at once
    std::vector<std::string> ammo;          // the counter's texts in order
    std::map<std::string, int> health;      // last probe value, by target
    std::vector<std::array<float, 3>> cart; // the cart's position, frame by frame
    std::array<float, 3> player{};          // the player's last position
    int errors = 0;
};

RangeRun play() {
    std::vector<std::string> args{"run", "--scene", "range", "--seconds", "24", "--trace", "-", "--input",
                                  std::string(SHADEON_SOURCE_DIR) + "/config/range.input", "--watch", "Cart",
                                  "--watch", "Player"};
    for (const char* t : {"Rock", "Wood", "Metal", "Plain"}) {
        args.push_back("--probe");
        args.push_back(std::string("Targets/") + t + ":RangeTarget.health");
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    RangeRun r;
    r.trace = out.str();
    std::map<std::string, int> on;
    std::istringstream lines(r.trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string kind = e["event"];
        if (kind == "sound") ++r.sounds[e["clip"].get<std::string>()];
        if (kind == "text" && e["object"] == "Canvas/Ammo") r.ammo.push_back(e["text"]);
        if (kind == "probe") r.health[e["object"].get<std::string>().substr(8)] = e["value"].get<int>();
        if (kind == "log" && e["level"] == "error") ++r.errors;
        if (kind == "object" && e["object"] == "Cart") r.cart.push_back(e["position"].get<std::array<float, 3>>());
        if (kind == "object" && e["object"] == "Player") r.player = e["position"].get<std::array<float, 3>>();
        if (kind == "active") {
            // A flash is switched on under the muzzle and off once its sound freed it from there.
            const std::string path = e["object"];
            const std::string name = path.substr(path.rfind('/') + 1);
            int& n = on[name];
            if (e["value"].get<bool>()) {
                ++n;
                ++r.activated[path];
                if (name != path) ++r.activated[name];
            } else {
                --n;
            }
            r.mostActive[name] = std::max(r.mostActive[name], n);
        }
    }
    return r;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(RangeScriptsTest, TheShippedScriptShootsReloadsSwitchesAndDamagesEachTarget) {
    const RangeRun r = play();
    EXPECT_EQ(r.errors, 0);
    // 30 + 5 rifle shots, 8 + 3 pistol shots, one reload each (the rifle's is heard once).
    EXPECT_EQ(r.sounds.at("rifle_shot"), 35);
    EXPECT_EQ(r.sounds.at("pistol_shot"), 11);
    EXPECT_EQ(r.sounds.at("gun_reload"), 2);

    // Flashes last as long as their 0.3 s sound: a few copies are on at once at 0.1 s a shot,
    // and returned copies are used again.
    EXPECT_EQ(r.activated.at("RifleFlash"), 35);
    EXPECT_GE(r.mostActive.at("RifleFlash"), 3);
    EXPECT_LE(r.mostActive.at("RifleFlash"), 4);
    EXPECT_LE(r.mostActive.at("PistolFlash"), 2);
    // Each surface's effect, and the default one for the target without a surface.
    EXPECT_EQ(r.activated.at("RockDust"), 30);
    EXPECT_EQ(r.activated.at("WoodChips"), 5);
    EXPECT_EQ(r.activated.at("MetalSparks"), 8);
    EXPECT_EQ(r.activated.at("DefaultPuff"), 3);
    EXPECT_GT(r.activated.count("Targets/Rock/BulletHole"), 0u) << "marks sit on what they hit";

    // The counter: the rifle's magazine runs out, reloads from the reserve and fires on; the
    // pistol shows its own counts, then the same.
    ASSERT_FALSE(r.ammo.empty());
    EXPECT_EQ(r.ammo.front(), "30/90");
    for (const char* t : {"29/90", "1/90", "0/90", "30/60", "25/60", "8/24", "0/24", "8/16"}) EXPECT_TRUE(has(r.ammo, t)) << t;
    EXPECT_EQ(r.ammo.back(), "5/16");

    // 10 a rifle round, 25 a pistol round.
    EXPECT_EQ(r.health.at("Rock"), 500 - 30 * 10);
    EXPECT_EQ(r.health.at("Wood"), 100 - 5 * 10);
    EXPECT_EQ(r.health.at("Metal"), 300 - 8 * 25);
    EXPECT_EQ(r.health.at("Plain"), 100 - 3 * 25);

    // Then into the cart beside the lane: it stands until the player is in, drives away from
    // the targets (-z) up the ramp, stops on the top, and the player gets out up there.
    ASSERT_GT(r.cart.size(), 22u * 60);
    EXPECT_NEAR(r.cart[15 * 60][2], 0.0f, 1e-3f);
    const std::array<float, 3> parked = r.cart.back();
    EXPECT_LT(parked[2], -16.0f);
    EXPECT_GT(parked[2], -27.5f);
    EXPECT_NEAR(parked[1], 2.588f + 0.375f, 0.02f);  // on its wheels on the top
    EXPECT_NEAR(r.cart[r.cart.size() - 60][2], parked[2], 1e-3f);
    EXPECT_GT(r.player[1], 2.588f + 0.9f);  // standing on the top, not in the seat
    EXPECT_GT(std::abs(r.player[0] - parked[0]), 1.0f);

    EXPECT_EQ(play().trace, r.trace) << "the same run traces the same";
}

// On a phone the on-screen buttons do it: a finger held on "Fire" (at 85 % across, 34 % up the
// screen) fires the rifle at its rate, a tap on "Switch" brings out the pistol.
TEST(RangeScriptsTest, TheTouchButtonsFireAndSwitch) {
    const shadeon::test::TempDir tmp("range");
    const std::string script = (tmp / "script.input").string();
    std::ofstream(script) << "1s touch 0 began 1640 367\n2s touch 0 ended 1640 367\n"
                             "3s touch 1 began 1478 367\n3.1s touch 1 ended 1478 367\n";
    std::vector<std::string> args{"run", "--scene", "range", "--platform", "android", "--seconds", "5", "--trace", "-",
                                  "--input", script};
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    std::vector<std::string> ammo;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "text" && e["object"] == "Canvas/Ammo") ammo.push_back(e["text"]);
    }
    // A shot at once, then one every 0.1 s (at most a frame late) while the finger stays: 9 in 1 s.
    EXPECT_EQ(ammo, (std::vector<std::string>{"30/90", "29/90", "28/90", "27/90", "26/90", "25/90", "24/90", "23/90",
                                              "22/90", "21/90", "8/24"}));
}

TEST(RangeScriptsTest, TheMenuRangeButtonOpensTheRange) {
    const shadeon::test::TempDir tmp("range");
    const std::string script = (tmp / "script.input").string();
    std::ofstream(script) << "5 click Canvas/Range\n";
    std::vector<std::string> args{"run", "--scene", "MENU", "--frames", "30", "--trace", "-", "--input", script};
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"frame\":5,\"time\":0.083333,\"event\":\"scene\",\"name\":\"range\""), std::string::npos);
}

}  // namespace
}  // namespace shadeon::app
