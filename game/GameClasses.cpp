#include "GameClasses.h"

#include "audio/Audio.h"
#include "cards/CardClasses.h"
#include "core/ClassRegistry.h"
#include "doors/DoorClasses.h"
#include "flow/AudioVolumeTest.h"
#include "flow/GUI_Implementation.h"
#include "flow/CurrentIP.h"
#include "flow/GameClock.h"
#include "flow/NetworkUI.h"
#include "flow/bl_PauseOptions.h"
#include "flow/fenbianlv.h"
#include "flow/LanWalker.h"
#include "flow/LoadingScreen.h"
#include "flow/SplashTimer.h"
#include "flow/SceneLink.h"
#include "flow/StartSwitches.h"
#include "flow/SwitchObjects.h"
#include "flow/Video.h"
#include "flow/endzhong.h"
#include "flow/load.h"
#include "flow/mainmenu.h"
#include "flow/saveone.h"
#include "flow/startLAN.h"
#include "horror/HorrorClasses.h"
#include "input/InputClasses.h"
#include "nav/Nav.h"
#include "net/NetClasses.h"
#include "physics/Physics.h"
#include "player/PlayerClasses.h"
#include "render/Render.h"
#include "ui/UiActions.h"
#include "vehicles/VehicleClasses.h"
#include "weapons/WeaponClasses.h"

namespace shadeon::game {

void registerGameClasses() {
    registerUiClasses();
    registerPhysicsClasses();
    registerNavClasses();
    registerRenderClasses();
    registerAudioClasses();
    registerNetClasses();
    // Scene flow and menus.
    registerClass<mainmenu>();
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
    // The player character.
    registerPlayerClasses();
    // Touch input and on-screen controls.
    registerInputClasses();
    // Story triggers and scare events.
    registerHorrorClasses();
    // Doors.
    registerDoorClasses();
    // The card table.
    registerCardClasses();
    // Vehicles.
    registerVehicleClasses();
    // Pools, bullets, impacts and guns.
    registerWeaponClasses();
}

}  // namespace shadeon::game
