/*
 * Enters the player-character classes in the class registry with one call. Nothing is decided
 * here: each class has its own line, and a new behaviour of this group needs one too. Plain
 * records such as PlayerStats and O_CrouchControl have no line; they describe themselves through a
 * RecordBuilder, not a ClassBuilder.
 */
#include "player/PlayerClasses.h"

#include "core/ClassRegistry.h"
#include "player/FPS_Events.h"
#include "player/FPS_Markers.h"
#include "player/M_AgentControl.h"
#include "player/M_Agent_Regular.h"
#include "player/M_CharacterMotor.h"
#include "player/M_CheckInWater.h"
#include "player/M_CrouchControl.h"
#include "player/M_GenericAgent.h"
#include "player/HeldAnimation.h"
#include "player/M_GenericCamera.h"
#include "player/M_RegularCamera.h"
#include "player/PlatformMover.h"
#include "player/PlayerController.h"
#include "player/RayGun.h"
#include "player/TargetHealth.h"

namespace shadeon::game {

void registerPlayerClasses() {
    using shadeon::registerClass;
    // The kit's hub and family tree.
    registerClass<FPS_Root>();
    registerClass<FPS_Events>();
    registerClass<FPS_Callback>();
    registerClass<FPS_Reflection>();
    registerClass<FPS_Player>();
    registerClass<FPS_Auxiliary>();
    registerClass<FPS_PopOut>();
    registerClass<FPS_PlayerControlled>();
    registerClass<FPS_Agent>();
    registerClass<FPS_CameraHandler>();
    registerClass<FPS_Camera>();
    registerClass<FPS_Gun>();
    registerClass<FPS_Interfaces>();
    registerClass<FPS_Button>();
    registerClass<FPS_GUI>();
    registerClass<shadeon::game::M_GenericAgent>();
    registerClass<M_GenericCamera>();
    // The spring-driven view.
    registerClass<M_RegularCamera>();
    // The hub-driven player agents, crouching and the test level's mover.
    registerClass<KONGZHI::M_Agent_Regular>();
    // Listed after M_Agent_Regular, which its describe() names as its base; keep the two in this
    // order when moving lines.
    registerClass<PlayerController>();
    registerClass<M_CrouchControl>();
    // The self-contained agent.
    registerClass<shadeon::game::M_AgentControl>();
    registerClass<shadeon::game::TargetHealth>();
    // Its describe() names M_GenericGun as the base, a class this function does not register
    // itself.
    registerClass<shadeon::game::RayGun>();
    registerClass<PlatformMover>();
    registerClass<HeldAnimation>();
    // The component motor and the water check.
    registerClass<KONGZHI::M_CharacterMotor>();
    registerClass<M_CheckInWater>();
}

}  // namespace shadeon::game
