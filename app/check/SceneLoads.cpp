/*
 * Answers which scene a loader component or a main menu handler leads to, without running either.
 * Loader targets are read from the matching singleton at the moment of the call, while handler
 * targets come from a fixed table. Both return an empty optional when the name is not one they
 * know, which callers use to tell a loader or a scene-changing handler from everything else.
 */
#include "check/SceneLoads.h"

#include <unordered_map>

#include "core/Component.h"
#include "flow/LoadingScreen.h"

using namespace shadeon::game;

namespace shadeon::app::check {

std::optional<std::string> loaderTarget(const Component& component) {
    // The class name must match exactly, so a class derived from one of these is not taken for a
    // loader.
    const std::string& cls = component.classInfo().name;
    if (cls == "Loading0") return Globa0::GetInstance()->loadName;
    if (cls == "Loading") return Global::GetInstance()->loadName;
    if (cls == "Loading2") return Global2::GetInstance()->loadName;
    if (cls == "Loading3") return Global3::GetInstance()->loadName;
    if (cls == "Loading4") return Global4::GetInstance()->loadName;
    if (cls == "Loading5") return Global5::GetInstance()->loadName;
    if (cls == "Loadingmenu") return Globalmenu::GetInstance()->loadName;
    return std::nullopt;
}

std::optional<std::string> menuHandlerScene(const std::string& handler) {
    // What the main menu's handlers load (flow/mainmenu.cpp).
    static const std::unordered_map<std::string, std::string> scenes = {
        {"startLOGO", "LOGO"},         {"start", "start"},           {"MENU", "MENU"},
        {"LoadingScene0", "LoadingScene0"}, {"LoadingScene1", "LoadingScene1"}, {"LoadingScene2", "LoadingScene2"},
        {"LoadingScene3", "LoadingScene3"}, {"LoadingScene4", "LoadingScene4"}, {"LoadingScene5", "LoadingScene5"},
        {"LowGamezreo", "LowGame_0"},  {"LowGameone", "LowGame_1"},  {"LowGametwo", "LowGame_2"},
        {"LowGamethree", "LowGame_3"}, {"LowGamefour", "LowGame_4"}, {"LowGameDLC01", "DLC001"},
        {"LowGameDLC02", "DLC002"},    {"ALONE", "ALONE"},           {"GAMESENES2", "GAMESENES2"},
        {"ENDING", "ENDING"},          {"LAN", "Lobby"},             {"LANroom", "Main"},
    };
    // Handler names are case-sensitive and need not resemble the scene: "LowGamezreo" gives
    // "LowGame_0", "LAN" gives "Lobby".
    auto it = scenes.find(handler);
    if (it == scenes.end()) return std::nullopt;
    return it->second;
}

}  // namespace shadeon::app::check
