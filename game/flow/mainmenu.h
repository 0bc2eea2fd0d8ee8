#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// The main menu's button handlers: each loads one scene at once, or ends the game. Buttons in
// the scenes call them by name.
class mainmenu : public shadeon::Behaviour {
public:
    void startLOGO();
    void start();
    void MENU();
    void LoadingScene0();
    void LoadingScene1();
    void LoadingScene2();
    void LoadingScene3();
    void LoadingScene4();
    void LoadingScene5();
    void LowGamezreo();
    void LowGameone();
    void LowGametwo();
    void LowGamethree();
    void LowGamefour();
    void LowGameDLC01();
    void LowGameDLC02();
    void ALONE();
    void GAMESENES2();
    void ENDING();
    void LAN();
    void LANroom();
    void Quit();

    static void describe(shadeon::ClassBuilder<mainmenu>& c);

private:
    void load(const char* scene);
};

}  // namespace shadeon::game
