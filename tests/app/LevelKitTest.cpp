// The level kit's doors, placed as a chapter places them: from the side each variant is opened from,
// a player looking at the handle and pressing Fire1 turns the leaf a quarter turn away and walks
// through; from the other side the door stays shut and stops the player. The variants have their
// parts turned (the door takes its world rotation from its own local yaw), so each is checked.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"
#include "TempDir.h"

namespace shadeon::app {
namespace {

namespace fs = std::filesystem;

struct DoorCase {
    const char* prefab;
    float dirX, dirZ;  // the way through, from the side the door is opened from
    float yaw;         // the player's yaw facing that way
};

void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.prefab; }

struct Walked {
    std::vector<float> player;  // last position
    float leafYawStart = 0, leafYawEnd = 0;
    int openings = 0;
};

// A floor, the door at the origin and the player 1.4 m before it on the given side, facing it:
// Fire1 at 0.2 s, then W from 1.6 s to 3.2 s.
Walked walkThrough(const DoorCase& c, float side) {
    const shadeon::test::TempDir tmp("levelkit");
    const fs::path& dir = tmp.path();
    fs::create_directories(dir / "scenes");
    std::error_code ec;
    fs::create_directory_symlink(fs::path(SHADEON_SOURCE_DIR) / "scenes/prefabs", dir / "scenes/prefabs", ec);
    fs::create_directory_symlink(fs::path(SHADEON_SOURCE_DIR) / "config", dir / "config", ec);
    const float px = -side * 1.4f * c.dirX, pz = -side * 1.4f * c.dirZ;
    const float yaw = side > 0 ? c.yaw : c.yaw + 180;
    std::ofstream(dir / "scenes/Kit.json") << R"({"objects": [
        {"prefab": "Floor", "name": "Ground", "scale": [12, 1, 12]},
        {"prefab": ")" << c.prefab << R"(", "name": "Door"},
        {"prefab": "ChapterPlayer", "name": "Player", "position": [)" << px << ", 1.08, " << pz << R"(], "euler": [0, )"
                                                            << yaw << R"(, 0]},
        {"prefab": "TouchControls"}]})";
    std::ofstream(dir / "kit.input") << "0.2s key left ctrl down\n0.4s key left ctrl up\n1.6s key w down\n3.2s key w up\n";
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine({"run", "--scene", "Kit", "--seconds", "4", "--trace", "-", "--input",
                                        (dir / "kit.input").string(), "--watch", "Player", "--watch", "Door/Leaf"},
                                       out, err);
    cmd.run.contentDir = dir.string();
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    Walked w;
    bool first = true;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "sound" && e["clip"] == "door_opening") ++w.openings;
        if (e["event"] != "object") continue;
        if (e["object"] == "Player") w.player = e["position"].get<std::vector<float>>();
        if (e["object"] == "Door/Leaf") {
            const float y = e["euler"][1];
            if (first) w.leafYawStart = y;
            first = false;
            w.leafYawEnd = y;
        }
    }
    return w;
}

class KitDoor : public ::testing::TestWithParam<DoorCase> {};

TEST_P(KitDoor, OpensAwayFromItsSideAndLetsThePlayerThrough) {
    const DoorCase& c = GetParam();
    const Walked w = walkThrough(c, 1);
    EXPECT_EQ(w.openings, 1);
    const float turned = std::fmod(std::fabs(w.leafYawEnd - w.leafYawStart) + 360.0f, 360.0f);
    EXPECT_NEAR(std::min(turned, 360 - turned), 90, 1);
    ASSERT_EQ(w.player.size(), 3u);
    EXPECT_GT(w.player[0] * c.dirX + w.player[2] * c.dirZ, 1.5f);  // well past the door's plane
}

TEST_P(KitDoor, StaysShutFromTheOtherSide) {
    const DoorCase& c = GetParam();
    const Walked w = walkThrough(c, -1);
    EXPECT_EQ(w.openings, 0);
    EXPECT_NEAR(w.leafYawEnd, w.leafYawStart, 0.01f);
    ASSERT_EQ(w.player.size(), 3u);
    EXPECT_GT(w.player[0] * c.dirX + w.player[2] * c.dirZ, 0.4f);  // stopped by the leaf, on its own side
}

INSTANTIATE_TEST_SUITE_P(LevelKitTest, KitDoor,
                         ::testing::Values(DoorCase{"Door", 0, 1, 0}, DoorCase{"DoorFromNorth", 0, -1, 180},
                                           DoorCase{"DoorFromWest", 1, 0, 90}, DoorCase{"DoorFromEast", -1, 0, 270}),
                         [](const auto& info) { return std::string(info.param.prefab); });

}  // namespace
}  // namespace shadeon::app
