/*
 * Hands the scene-flow script types to the class registry, one call per concrete class, grouped by
 * purpose. The templates behind the splash and loading screens are not registered themselves; only
 * the classes derived from them are.
 */
#include "flow/FlowClasses.h"

#include "core/ClassRegistry.h"
#include "flow/AudioVolumeTest.h"
#include "flow/CurrentIP.h"
#include "flow/GUI_Implementation.h"
#include "flow/GameClock.h"
#include "flow/LanWalker.h"
#include "flow/LoadingScreen.h"
#include "flow/NetworkUI.h"
#include "flow/SceneLink.h"
#include "flow/SplashTimer.h"
#include "flow/StartSwitches.h"
#include "flow/SwitchObjects.h"
#include "flow/Video.h"
#include "flow/bl_PauseOptions.h"
#include "flow/endzhong.h"
#include "flow/fenbianlv.h"
#include "flow/load.h"
#include "flow/mainmenu.h"
#include "flow/saveone.h"
#include "flow/startLAN.h"

namespace shadeon::game {

void registerFlowClasses() {
    using shadeon::registerClass;
    registerClass<mainmenu>();
    // LOGO and LOGOTWO share the SplashTimer countdown and differ in their seconds and next scene;
    // both describe Behaviour as their base, not the template.
    registerClass<LOGO>();
    registerClass<LOGOTWO>();
    registerClass<Pause>();
    registerClass<Sstart>();
    registerClass<endzhong>();
    registerClass<Video>();
    registerClass<StartSwitches>();
    registerClass<SwitchObjects>();
    registerClass<SceneLink>();
    // Loading screens.
    registerClass<Loading0>();
    // The loading classes run the same routine and differ in the holder that names their scene:
    // Loading reads Global, which starts as "LowGame_1", and Loadingmenu reads Globalmenu, which
    // starts as "MENU".
    registerClass<Loading>();
    registerClass<Loading2>();
    registerClass<Loading3>();
    registerClass<Loading4>();
    registerClass<Loading5>();
    registerClass<Loadingmenu>();
    // The save file.
    registerClass<SaveTextFile>();
    registerClass<saveone>();
    registerClass<load>();
    // Settings and the pause options.
    registerClass<AudioVolumeTest>();
    registerClass<fenbianlv>();
    registerClass<GUI_Implementation>();
    registerClass<bl_PauseOptions>();
    // The LAN lobby.
    registerClass<NetworkUI>();
    registerClass<CurrentIP>();
    registerClass<startLAN>();
    registerClass<LanWalker>();
}

}  // namespace shadeon::game
