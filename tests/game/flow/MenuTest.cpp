#include "FlowFixture.h"
#include "ui/UiActions.h"

namespace flowtest {
namespace {

using namespace shadeon;

TEST_F(FlowTest, EveryMenuButtonLoadsItsScene) {
    const std::pair<const char*, const char*> table[] = {
        {"startLOGO", "LOGO"},         {"start", "start"},           {"MENU", "MENU"},
        {"LoadingScene0", "LoadingScene0"}, {"LoadingScene1", "LoadingScene1"}, {"LoadingScene2", "LoadingScene2"},
        {"LoadingScene3", "LoadingScene3"}, {"LoadingScene4", "LoadingScene4"}, {"LoadingScene5", "LoadingScene5"},
        {"LowGamezreo", "LowGame_0"},  {"LowGameone", "LowGame_1"},  {"LowGametwo", "LowGame_2"},
        {"LowGamethree", "LowGame_3"}, {"LowGamefour", "LowGame_4"}, {"LowGameDLC01", "DLC001"},
        {"LowGameDLC02", "DLC002"},    {"ALONE", "ALONE"},           {"GAMESENES2", "GAMESENES2"},
        {"ENDING", "ENDING"},          {"LAN", "Lobby"},             {"LANroom", "Main"},
    };
    for (const auto& [handler, target] : table) {
        SCOPED_TRACE(handler);
        ASSERT_TRUE(world.scenes().loadSceneNow("MENU"));
        frames(1);
        SceneObject* button = world.find(std::string("Canvas/") + handler);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(clickObject(*button));
        frames(1);
        EXPECT_EQ(scene(), target);
    }
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
}

TEST_F(FlowTest, QuitEndsTheGameAndChaptersLeadBackToTheMenu) {
    ASSERT_TRUE(world.scenes().loadSceneNow("MENU"));
    frames(1);
    clickObject(*world.find("Canvas/Quit"));
    EXPECT_TRUE(world.app().quitRequested());

    ASSERT_TRUE(world.scenes().loadSceneNow("LowGame_0"));
    frames(1);
    EXPECT_FLOAT_EQ(world.time().scale(), 1.0f);  // the playing view runs the clock
    EXPECT_FALSE(world.app().cursorVisible());
    SceneObject* panel = nullptr;  // inactive, so not found by name
    for (SceneObject* root : world.sceneRoots())
        if (root->name() == "PausePanel") panel = root;
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(world.time().scale(), 0.0f);
    clickObject(*world.find("PausePanel/MENU"));
    frames(1);
    EXPECT_EQ(scene(), "MENU");
}

}  // namespace
}  // namespace flowtest
