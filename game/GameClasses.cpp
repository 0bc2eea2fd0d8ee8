#include "GameClasses.h"

#include "audio/Audio.h"
#include "cards/CardClasses.h"
#include "core/ClassRegistry.h"
#include "doors/DoorClasses.h"
#include "flow/FlowClasses.h"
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
    // Scene flow, menus, loading screens, the save file, settings and the LAN lobby.
    registerFlowClasses();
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
