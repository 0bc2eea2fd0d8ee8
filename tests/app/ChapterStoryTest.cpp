// The story of chapters 4 and 5 (the boiler house, the assembly hall) and of the second extra
// chapter (the garden), played through the runner: the beats come in the order the level tells
// them, and the chase is the level's one: the ghost is shut in its room until the player opens
// that room's door, then comes out after the player with its eyes shown, and catches no one. Left
// alone, the ghost stays shut in; a player who opens the door and stays is caught: the death view
// and the death camera come on, the player goes off (and, in the story chapters, is put on the
// respawn point). The success panel's NEXT saves the checkpoint and leads on to the next scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ChapterRun.h"
#include "CommandLine.h"
#include "Runner.h"
#include "TempDir.h"

namespace shadeon::app {
namespace {

using test::expectOnInOrder;

struct Box {
    float x0, x1, z0, z1;
    bool holds(const std::vector<float>& p) const { return p[0] > x0 && p[0] < x1 && p[2] > z0 && p[2] < z1; }
};

struct Story {
    const char* scene;
    const char* walkthrough;
    const char* seconds;
    std::vector<std::string> beats;  // objects that come on, in this order (or together)
    const char* ghostDoorLeaf;       // the door that lets the ghost out
    Box ghostRoom;                   // where the ghost is shut in
    Box end;                         // where the player stands at the end
    float endHeight;                 // the player's height there
    const char* caught;              // the input script that lets the ghost catch the player
    std::vector<float> respawn;      // where a catch puts the player (none: the ghost only marks it)
    std::vector<std::string> next;   // the scenes NEXT leads through
};

void PrintTo(const Story& s, std::ostream* os) { *os << s.scene; }

const Story kStories[] = {
    {"LowGame_3", "lowgame3-walkthrough.input", "32",
     {"StokerDoor/Zones", "CorridorGhost", "FarScream", "Canvas/Hints/LogText", "Key", "BoilerDoor/Zones",
      "FallenBoards", "Canvas/SuccessPanel"},
     "BoilerDoor/Leaf", {24, 36, 4, 9}, {-10, 0, -3, 7}, -0.12f, "lowgame3-caught.input", {22, 1.08f, 2}, {"LoadingScene4", "LowGame_4"}},
    {"LowGame_4", "lowgame4-walkthrough.input", "32",
     {"Canvas/Hints/KeyTaken", "PhoneRing", "Canvas/Hints/ArchOpen", "ProjectionDoor/Zones", "Canvas/Hints/BookText", "RoofDoor/Zones",
      "Canvas/SuccessPanel"},
     "DressingRoomDoor/Leaf", {0, 12, 10, 16}, {12, 26, 0, 4}, 5.08f, "lowgame4-caught.input", {3, 1.08f, 5}, {"LoadingScene5", "DLC001"}},
    {"DLC002", "dlc002-walkthrough.input", "32",
     {"Canvas/Hints/PorchHint", "Lanterns/Lantern1", "Canvas/Hints/ShedHint", "KeyOnBench", "Canvas/KeyNote",
      "GreenhouseDoor/Zones", "GHOST1", "LakeGhost", "Canvas/SuccessPanel"},
     "ShedDoor/Leaf", {-11, -9, -5, -3}, {-28, -18, -18, -14}, 1.08f, "dlc002-caught.input", {}, {"ENDING"}},
};

// What the run showed: when each object first came on, when the ghost's door first sounded
// its opening, when the ghost was first outside its room (and whether its eyes were on then),
// whether it screamed, and the player's last pose.
struct StoryRun {
    std::map<std::string, double> firstOn;
    double doorOpened = -1, ghostOut = -1;
    bool eyesWhenOut = false, screamed = false, caught = false;
    std::vector<float> player;
    bool playerActive = true;
    std::map<std::string, bool> active;
    std::vector<std::string> logs, scenes;
};

// `script` is a file under config/ or, with a '/', a path; `dataDir` empty: the runner's default.
StoryRun play(const Story& s, const std::string& script, const std::string& seconds, const std::string& dataDir = "") {
    std::vector<std::string> args{"run", "--scene", s.scene, "--seconds", seconds, "--trace", "-",
                                  "--watch", "Player", "GhostA"};
    if (!script.empty()) {
        args.push_back("--input");
        args.push_back(script.find('/') == std::string::npos ? std::string(SHADEON_SOURCE_DIR) + "/config/" + script : script);
    }
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir);
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    StoryRun r;
    bool eyes = false;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string kind = e["event"], object = e.value("object", "");
        const double time = e["time"];
        if (kind == "scene") {
            r.scenes.push_back(e["name"]);
        } else if (kind == "active") {
            r.active[object] = e["value"];
            if (object == "GhostA/Eyes") eyes = e["value"];
            if (e["value"].get<bool>() && !r.firstOn.count(object)) r.firstOn[object] = time;
            if (object == "Canvas/DeathView" && e["value"].get<bool>()) r.caught = true;
        } else if (kind == "sound") {
            if (object == s.ghostDoorLeaf && e["clip"] == "door_opening" && r.doorOpened < 0) r.doorOpened = time;
            if (object == "GhostA" && e["clip"] == "ghost_scream_1") r.screamed = true;
        } else if (kind == "object") {
            const std::vector<float> p = e["position"].get<std::vector<float>>();
            if (object == "Player") {
                r.player = p;
                r.playerActive = e["active"];
            }
            if (object == "GhostA" && r.ghostOut < 0 && !s.ghostRoom.holds(p)) {
                r.ghostOut = time;
                r.eyesWhenOut = eyes;
            }
        } else if (kind == "log") {
            r.logs.push_back(e["text"]);
        }
    }
    return r;
}

class ChapterStory : public ::testing::TestWithParam<Story> {};

TEST_P(ChapterStory, TheWalkthroughTellsTheStoryInOrderAndTheGhostComesOutThroughItsDoor) {
    const Story& s = GetParam();
    const StoryRun r = play(s, s.walkthrough, s.seconds);
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    expectOnInOrder(r.firstOn, s.beats);
    if (::testing::Test::HasFatalFailure()) return;
    // The chase: the door opens, then within a few seconds the ghost is out, chasing (eyes on),
    // having screamed; nobody is caught and the player ends where the chapter ends.
    ASSERT_GT(r.doorOpened, 0) << s.ghostDoorLeaf << " never opened";
    ASSERT_GT(r.ghostOut, 0) << "the ghost never left its room";
    EXPECT_GT(r.ghostOut, r.doorOpened);
    EXPECT_LT(r.ghostOut, r.doorOpened + 3);
    EXPECT_TRUE(r.eyesWhenOut);
    EXPECT_TRUE(r.screamed);
    EXPECT_FALSE(r.caught);
    ASSERT_EQ(r.player.size(), 3u);
    EXPECT_TRUE(s.end.holds(r.player)) << r.player[0] << ", " << r.player[2];
    EXPECT_NEAR(r.player[1], s.endHeight, 0.02f);
}

TEST_P(ChapterStory, LeftAloneTheGhostStaysShutIn) {
    const Story& s = GetParam();
    const StoryRun r = play(s, "", "40");
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    EXPECT_LT(r.ghostOut, 0) << "out at " << r.ghostOut << " s";
    EXPECT_FALSE(r.caught);
}

TEST_P(ChapterStory, APlayerWhoStaysAtTheOpenedDoorIsCaught) {
    const Story& s = GetParam();
    const StoryRun r = play(s, s.caught, "40");
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    EXPECT_GT(r.ghostOut, r.doorOpened);
    ASSERT_TRUE(r.caught);
    EXPECT_TRUE(r.active.at("DeathCamera"));
    EXPECT_FALSE(r.active.at("Player/Camera"));
    EXPECT_FALSE(r.active.at("TouchControls"));
    EXPECT_FALSE(r.playerActive);
    if (!s.respawn.empty()) {
        ASSERT_EQ(r.player.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.player[i], s.respawn[i], 1e-3f) << "axis " << i;
    }
}

TEST_P(ChapterStory, NextOnTheSuccessPanelSavesTheCheckpointAndLeadsOn) {
    const Story& s = GetParam();
    const shadeon::test::TempDir tmp("next");
    const std::filesystem::path& dir = tmp.path();
    const std::string script = (dir / "next.input").string();
    {
        std::ifstream walk(std::string(SHADEON_SOURCE_DIR) + "/config/" + s.walkthrough);
        std::ofstream out(script);
        out << walk.rdbuf() << "\n" << s.seconds << "s click Canvas/SuccessPanel/NEXT\n";
    }
    const StoryRun r = play(s, script, std::to_string(std::stoi(s.seconds) + 4), dir.string());
    std::vector<std::string> expected{s.scene};
    expected.insert(expected.end(), s.next.begin(), s.next.end());
    EXPECT_EQ(r.scenes, expected);
    std::ifstream save(dir / "Android/data/com.Brimlow.Shadeon/files/Save.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1\n");
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterStory, ::testing::ValuesIn(kStories),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace shadeon::app
