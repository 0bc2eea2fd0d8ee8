#include "FlowFixture.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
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
    // The HUD's pause button shows the pause panel and stops the clock; resume undoes both.
    clickObject(*world.find("Canvas/HUD/PAUSE"));
    frames(1);
    EXPECT_FLOAT_EQ(world.time().scale(), 0.0f);
    EXPECT_TRUE(world.app().cursorVisible());
    clickObject(*world.find("PausePanel/RESUME"));
    frames(1);
    EXPECT_FLOAT_EQ(world.time().scale(), 1.0f);
    EXPECT_EQ(world.find("PausePanel"), nullptr);
    // Back to the menu from the paused game goes through the menu's loading screen, and the
    // clock runs again there.
    clickObject(*world.find("Canvas/HUD/PAUSE"));
    frames(1);
    clickObject(*world.find("PausePanel/MENU"));
    frames(1);
    EXPECT_EQ(scene(), "LoadingSceneMenu");
    EXPECT_FLOAT_EQ(world.time().scale(), 1.0f);
    frames(110);
    EXPECT_EQ(scene(), "MENU");
}

// The first chapter's success panel and death view, and the extra chapter's views, lead back to
// the menu through its loading screen.
TEST_F(FlowTest, ChapterViewsGoBackThroughTheMenuLoadingScreen) {
    const std::pair<const char*, const char*> table[] = {
        {"LowGame_0", "Canvas/SuccessPanel"}, {"LowGame_0", "Canvas/DeathView"},
        {"DLC001", "Canvas/SuccessPanel"},    {"DLC001", "Canvas/DeathView"},
    };
    for (const auto& [chapter, view] : table) {
        SCOPED_TRACE(std::string(chapter) + " " + view);
        ASSERT_TRUE(world.scenes().loadSceneNow(chapter));
        frames(1);
        SceneObject* canvas = world.find("Canvas");
        ASSERT_NE(canvas, nullptr);
        SceneObject* shown = nullptr;  // hidden at the start, so not found by path
        for (Transform* child : canvas->transform().children())
            if (std::string("Canvas/") + child->object().name() == view) shown = &child->object();
        ASSERT_NE(shown, nullptr);
        shown->setActive(true);
        frames(1);
        SceneObject* button = world.find(std::string(view) + "/MENU");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(clickObject(*button));
        frames(1);
        EXPECT_EQ(scene(), "LoadingSceneMenu");
    }
}

}  // namespace
}  // namespace flowtest
