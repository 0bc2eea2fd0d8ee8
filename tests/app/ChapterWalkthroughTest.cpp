// Every chapter's walkthrough, for ten seeds (the ghosts wander to random points, so a route must
// hold whatever the seed): it reaches the chapter's success panel, logs nothing, and no frame moves
// the player further than a walk or a fall could (0.25 m), except the frame of a catch, which puts
// the player back on the respawn point. One row per chapter.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "ChapterRun.h"

namespace shadeon::app {
namespace {

struct Chapter {
    const char* scene;
    const char* walkthrough;  // under config/
    const char* seconds;      // how long the run lasts; the panel comes on before
};

void PrintTo(const Chapter& c, std::ostream* os) { *os << c.scene; }

const Chapter kChapters[] = {
    {"LowGame_0", "lowgame0-walkthrough.input", "96"},
    {"DLC001", "dlc001-walkthrough.input", "36"},
    {"LowGame_1", "lowgame1-walkthrough.input", "55"},
    {"LowGame_2", "lowgame2-walkthrough.input", "58"},
    {"ALONE", "alone-walkthrough.input", "34"},
    {"LowGame_3", "lowgame3-walkthrough.input", "32"},
    {"LowGame_4", "lowgame4-walkthrough.input", "32"},
    {"DLC002", "dlc002-walkthrough.input", "32"},
};

class ChapterWalkthrough : public ::testing::TestWithParam<std::tuple<Chapter, int>> {};

TEST_P(ChapterWalkthrough, ReachesTheSuccessPanelWithoutJumps) {
    const auto& [chapter, seed] = GetParam();
    const test::Played r = test::playChapter(chapter.scene, chapter.walkthrough, chapter.seconds, seed);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    ASSERT_TRUE(r.active.count("Canvas/SuccessPanel"));
    EXPECT_TRUE(r.active.at("Canvas/SuccessPanel"));
    EXPECT_LT(r.longestStep, 0.25f) << "frame " << r.longestStepFrame;
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterWalkthrough, ::testing::Combine(::testing::ValuesIn(kChapters), ::testing::Range(0, 10)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).scene) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace shadeon::app
