/*
 * Maps button handlers to scene loads: each handler except Quit passes a fixed scene name to the
 * private load(), which hands it to the world's scene manager. describe() publishes the handlers
 * under string names, so a button reaches its scene through two strings, the handler's and the
 * scene's, and the compiler checks neither. The class keeps no state of its own, so no handler
 * depends on another having run.
 */
#include "flow/mainmenu.h"
#include "core/Application.h"
#include "core/Behaviour.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::game {

using namespace shadeon;

// The scene handlers all go through here, so a change to how they load scenes needs making only
// once.
void mainmenu::load(const char* scene) { world().scenes().loadScene(scene); }

void mainmenu::startLOGO() { load("LOGO"); }
void mainmenu::start() { load("start"); }
void mainmenu::MENU() { load("MENU"); }
void mainmenu::LoadingScene0() { load("LoadingScene0"); }
void mainmenu::LoadingScene1() { load("LoadingScene1"); }
void mainmenu::LoadingScene2() { load("LoadingScene2"); }
void mainmenu::LoadingScene3() { load("LoadingScene3"); }
void mainmenu::LoadingScene4() { load("LoadingScene4"); }
void mainmenu::LoadingScene5() { load("LoadingScene5"); }
// From here on several handlers differ in name from the scene they load, so the string is what
// counts, not the method name.
void mainmenu::LowGamezreo() { load("LowGame_0"); }
void mainmenu::LowGameone() { load("LowGame_1"); }
void mainmenu::LowGametwo() { load("LowGame_2"); }
void mainmenu::LowGamethree() { load("LowGame_3"); }
void mainmenu::LowGamefour() { load("LowGame_4"); }
void mainmenu::LowGameDLC01() { load("DLC001"); }
void mainmenu::LowGameDLC02() { load("DLC002"); }
void mainmenu::ALONE() { load("ALONE"); }
void mainmenu::GAMESENES2() { load("GAMESENES2"); }
void mainmenu::ENDING() { load("ENDING"); }
void mainmenu::LAN() { load("Lobby"); }
void mainmenu::LANroom() { load("Main"); }
void mainmenu::Quit() { app().quit(); }

void mainmenu::describe(ClassBuilder<mainmenu>& c) {
    c.name("mainmenu").base<Behaviour>();
    // These strings are the names that buttons call: a renamed method must keep its old string,
    // spelling included, or those buttons no longer find it. A new handler needs an entry here
    // too.
    c.handler("startLOGO", &mainmenu::startLOGO).handler("start", &mainmenu::start).handler("MENU", &mainmenu::MENU);
    c.handler("LoadingScene0", &mainmenu::LoadingScene0).handler("LoadingScene1", &mainmenu::LoadingScene1);
    c.handler("LoadingScene2", &mainmenu::LoadingScene2).handler("LoadingScene3", &mainmenu::LoadingScene3);
    c.handler("LoadingScene4", &mainmenu::LoadingScene4).handler("LoadingScene5", &mainmenu::LoadingScene5);
    c.handler("LowGamezreo", &mainmenu::LowGamezreo).handler("LowGameone", &mainmenu::LowGameone);
    c.handler("LowGametwo", &mainmenu::LowGametwo).handler("LowGamethree", &mainmenu::LowGamethree);
    c.handler("LowGamefour", &mainmenu::LowGamefour).handler("LowGameDLC01", &mainmenu::LowGameDLC01);
    c.handler("LowGameDLC02", &mainmenu::LowGameDLC02).handler("ALONE", &mainmenu::ALONE);
    c.handler("GAMESENES2", &mainmenu::GAMESENES2).handler("ENDING", &mainmenu::ENDING);
    c.handler("LAN", &mainmenu::LAN).handler("LANroom", &mainmenu::LANroom).handler("Quit", &mainmenu::Quit);
}

}  // namespace shadeon::game
