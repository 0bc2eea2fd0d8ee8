// The chapters played through the runner as `shadeon run` plays them: the first chapter's two
// shipped scripts end on the success panel and on the death view, and the extra chapter runs
// clean with its two ghosts and refuge zone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"

namespace shadeon::app {
namespace {

// What a run shows: the last value of each object's active switch, the watched poses, sounds
// and log lines.
struct Played {
    std::map<std::string, bool> active;
    std::map<std::string, std::vector<float>> position;
    std::map<std::string, bool> watchedActive;
    std::vector<std::string> sounds, logs;
    std::map<std::string, double> firstOn;
};

Played play(const std::string& scene, const std::string& script, const std::string& seconds) {
    std::vector<std::string> args{"run", "--scene", scene, "--seconds", seconds, "--trace", "-",
                                  "--watch", "Player", "GhostA"};
    if (!script.empty()) {
        args.push_back("--input");
        args.push_back(std::string(SHADEON_SOURCE_DIR) + "/config/" + script);
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    Played r;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string kind = e["event"];
        if (kind == "active") {
            const std::string object = e["object"];
            r.active[object] = e["value"];
            if (e["value"].get<bool>() && !r.firstOn.count(object)) r.firstOn[object] = e["time"];
        } else if (kind == "object") {
            r.position[e["object"]] = e["position"].get<std::vector<float>>();
            r.watchedActive[e["object"]] = e["active"];
        } else if (kind == "sound") {
            r.sounds.push_back(e["clip"]);
        } else if (kind == "log") {
            r.logs.push_back(e["text"]);
        }
    }
    return r;
}

TEST(ChapterScriptsTest, TheWalkthroughReachesTheSuccessPanel) {
    const Played r = play("LowGame_0", "lowgame0-walkthrough.input", "96");
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    // The story in order: the letter opens the cellar, a scare, the newspaper shows the key,
    // the key unlocks the stair door, and the exit shows the success panel.
    for (const char* step : {"CellarDoor/CellarDoorZones", "CorridorGhost", "Key", "StairDoor/StairDoorZones",
                             "LabDoor/LabDoorZones", "ExitDoor/ExitDoorZones", "Canvas/SuccessPanel"})
        EXPECT_TRUE(r.firstOn.count(step)) << step;
    EXPECT_LT(r.firstOn.at("Key"), r.firstOn.at("StairDoor/StairDoorZones"));
    EXPECT_TRUE(r.active.at("Canvas/SuccessPanel"));
    EXPECT_FALSE(r.active.count("Canvas/DeathView") && r.active.at("Canvas/DeathView"));
    // A ghost chased (its eyes came on and it screamed) without catching.
    EXPECT_TRUE(r.firstOn.count("GhostA/Eyes"));
    EXPECT_NE(std::find(r.sounds.begin(), r.sounds.end(), "ghost_scream_1"), r.sounds.end());
    EXPECT_NE(std::find(r.sounds.begin(), r.sounds.end(), "door_opening"), r.sounds.end());
    // The player stands on the fire escape outside the office floor.
    const auto& p = r.position.at("Player");
    EXPECT_LT(p[0], 0);
    EXPECT_NEAR(p[1], 13.08f, 0.01f);
}

TEST(ChapterScriptsTest, TheCaughtScriptEndsInTheDeathViewAtTheRespawnPoint) {
    const Played r = play("LowGame_0", "lowgame0-caught.input", "40");
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    EXPECT_TRUE(r.active.at("Canvas/DeathView"));
    EXPECT_FALSE(r.active.at("Player/Camera"));
    EXPECT_TRUE(r.active.at("DeathCamera"));
    EXPECT_FALSE(r.active.at("TouchControls"));
    EXPECT_FALSE(r.watchedActive.at("Player"));
    const auto& p = r.position.at("Player");
    EXPECT_NEAR(p[0], 12, 1e-3f);  // the respawn point, "RespawnPoint"
    EXPECT_NEAR(p[1], 1.08f, 1e-3f);
    EXPECT_NEAR(p[2], 2, 1e-3f);
}

TEST(ChapterScriptsTest, TheExtraChapterRunsCleanWithItsGhosts) {
    const Played r = play("DLC001", "", "20");
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    ASSERT_TRUE(r.position.count("GhostA"));
    const auto& g = r.position.at("GhostA");
    EXPECT_FALSE(g[0] == -20 && g[2] == -12);  // it wandered off its starting point
}

}  // namespace
}  // namespace shadeon::app
