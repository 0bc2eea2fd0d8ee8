// The chapters played through the runner as `shadeon run` plays them: the first chapter's two
// shipped scripts end on the success panel and on the death view, the walkthrough whatever the
// seed, and the extra chapter's likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "ChapterRun.h"

namespace shadeon::app {
namespace {

using test::expectDeathView;
using test::expectOnInOrder;
using test::Played;

Played play(const std::string& scene, const std::string& script, const std::string& seconds, int seed = 0) {
    return test::playChapter(scene, script, seconds, seed);
}

// The ghosts wander to random points, so the walkthrough must hold for any seed.
class WalkthroughSeeds : public ::testing::TestWithParam<int> {};

TEST_P(WalkthroughSeeds, TheWalkthroughReachesTheSuccessPanel) {
    const Played r = play("LowGame_0", "lowgame0-walkthrough.input", "96", GetParam());
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    EXPECT_LT(r.longestStep, 0.25f) << "frame " << r.longestStepFrame;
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
    // The decoy takes the barrier away (its hint was never needed), and leaving the computer runs
    // its exit: the text goes, the clock ticks.
    EXPECT_FALSE(r.active.at("Barrier"));
    EXPECT_FALSE(r.everOn.count("Canvas/Hints/ZuaiHint"));
    EXPECT_FALSE(r.active.at("ComputerScreen"));
    EXPECT_FALSE(r.active.at("Canvas/Hints/ComputerText"));
    EXPECT_TRUE(r.active.at("ClockTick"));
}

INSTANTIATE_TEST_SUITE_P(ChapterScriptsTest, WalkthroughSeeds, ::testing::Range(0, 10));

TEST(ChapterScriptsTest, TheCaughtScriptEndsInTheDeathViewAtTheRespawnPoint) {
    const Played r = play("LowGame_0", "lowgame0-caught.input", "40");
    expectDeathView(r);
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

// The extra chapter from the hall to the attic balcony. The car keys' note stops the game until
// CONTINUE and unlocks the living room with the flight up; the ghosts are shut in behind doors, so
// the route holds whatever the seed.
class ExtraWalkthroughSeeds : public ::testing::TestWithParam<int> {};

TEST_P(ExtraWalkthroughSeeds, TheExtraChapterWalkthroughReachesTheSuccessPanel) {
    const Played r = play("DLC001", "dlc001-walkthrough.input", "36", GetParam());
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    EXPECT_LT(r.longestStep, 0.25f) << "frame " << r.longestStepFrame;
    ASSERT_TRUE(r.firstOn.count("Canvas/KeyNote"));
    ASSERT_TRUE(r.firstOn.count("LivingRoomDoor/LivingRoomDoorZones"));
    EXPECT_FALSE(r.active.at("Canvas/KeyNote"));
    EXPECT_FALSE(r.active.at("KeyZone"));
    EXPECT_TRUE(r.active.at("PlayingView"));
    EXPECT_LT(r.firstOn.at("Canvas/KeyNote"), r.firstOn.at("Canvas/SuccessPanel"));
    EXPECT_TRUE(r.active.at("Canvas/SuccessPanel"));
    EXPECT_FALSE(r.everOn.count("Canvas/DeathView"));
    EXPECT_EQ(std::count(r.sounds.begin(), r.sounds.end(), "door_opening"), 2);
    // On the balcony outside the attic.
    const auto& p = r.position.at("Player");
    EXPECT_LT(p[0], -30);
    EXPECT_NEAR(p[1], 5.08f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(ChapterScriptsTest, ExtraWalkthroughSeeds, ::testing::Range(0, 10));

// The second chapter: the note opens the hall, the newspaper shows the key, the key opens the
// common room, and the ghost let out of it chases the player up the flight without catching them;
// the diary opens the fire door.
TEST(ChapterScriptsTest, TheSecondChapterTellsItsStoryInOrder) {
    const Played r = play("LowGame_1", "lowgame1-walkthrough.input", "55");
    expectOnInOrder(r.firstOn, {"HallDoor/Zones", "CommonKey",   "CommonDoor/Zones",   "CorridorGhost",
                           "GhostA/Eyes",    "ExitDoor/Zones", "Canvas/SuccessPanel"});
    EXPECT_FALSE(r.everOn.count("Canvas/DeathView"));
    EXPECT_NE(std::find(r.sounds.begin(), r.sounds.end(), "ghost_scream_1"), r.sounds.end());
    EXPECT_FALSE(r.active.at("CommonKey"));
    // On the fire escape outside the upper floor's west end.
    const auto& p = r.position.at("Player");
    EXPECT_LT(p[0], -52);
    EXPECT_NEAR(p[1], 5.08f, 0.01f);
}

// A second-chapter catch: the ghost let out of the common room reaches a player who stays at the
// doors; the death view comes on, the player's camera, controls and the player go off, and the
// player is moved towards the respawn point in the corridor.
TEST(ChapterScriptsTest, ASecondChapterCatchShowsTheDeathView) {
    const Played r = play("LowGame_1", "lowgame1-caught.input", "30");
    expectDeathView(r);
    EXPECT_EQ(r.catches, 1);
    const auto& p = r.position.at("Player");
    EXPECT_LT(p[0], -30);  // from the doors at x -13.6 towards "RespawnPoint" at x -44
    EXPECT_NEAR(p[2], -10, 0.1f);
}

// The third chapter: the phone opens the ward and the stairwell, the ward's ghost chases the
// player down the flight, the laboratory notes open the tunnel door, and the morgue's scare puts
// the hand light out for a moment on the way.
TEST(ChapterScriptsTest, TheThirdChapterTellsItsStoryInOrder) {
    const Played r = play("LowGame_2", "lowgame2-walkthrough.input", "58");
    expectOnInOrder(r.firstOn, {"Canvas/Hints/PhoneText", "StairDoor/Zones", "GhostA/Eyes", "Canvas/Hints/LabText",
                           "TunnelDoor/Zones", "MorgueFigure", "Canvas/SuccessPanel"});
    EXPECT_FALSE(r.everOn.count("Canvas/DeathView"));
    EXPECT_FALSE(r.active.at("PhoneRing"));
    EXPECT_TRUE(r.active.at("Player/Flashlight"));
    for (const char* clip : {"ghost_scream_1", "jump_scare_hit", "jump_scare_scream"})
        EXPECT_NE(std::find(r.sounds.begin(), r.sounds.end(), clip), r.sounds.end()) << clip;
    // In the yard outside the tunnel door, on the ground.
    const auto& p = r.position.at("Player");
    EXPECT_LT(p[0], -44);
    EXPECT_NEAR(p[1], 1.08f, 0.01f);
}

// The last chapter: the aisle's candles fall as the player passes, the vestry's light, the key
// opens the crypt, whose ghost chases the player up the tower; at the bell she shows herself and
// the panel comes on.
TEST(ChapterScriptsTest, TheLastChapterTellsItsStoryInOrder) {
    const Played r = play("ALONE", "alone-walkthrough.input", "34");
    expectOnInOrder(r.firstOn, {"Fallen1", "Flame1", "CryptDoor/Zones", "GhostA/Eyes", "BellGhost", "Canvas/SuccessPanel"});
    EXPECT_FALSE(r.everOn.count("Canvas/DeathView"));
    EXPECT_FALSE(r.active.at("Candle10"));
    EXPECT_TRUE(r.active.at("Flame20"));
    EXPECT_FALSE(r.active.at("PrayerCardA"));  // shown only while standing at them
    // On the bell floor of the tower.
    const auto& p = r.position.at("Player");
    EXPECT_NEAR(p[1], 5.08f, 0.01f);
    EXPECT_GT(p[0], -0.4f);
}

// An extra-chapter catch switches the player's "Alive" marker off; the level turns that into the
// death view, and the ghost stays.
TEST(ChapterScriptsTest, AnExtraChapterCatchShowsTheDeathView) {
    const Played r = play("DLC001", "dlc001-caught.input", "40");
    expectDeathView(r);
    EXPECT_TRUE(r.watchedActive.at("GhostA"));
}

}  // namespace
}  // namespace shadeon::app
