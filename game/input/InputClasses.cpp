/*
 * Gathers the registration of the touch, tilt and mouse input scripts, together with the walking
 * script, into one call. A registration passes nothing but the type; for the classes declared
 * alongside, the name, base class and fields stand in each class's static describe().
 */
#include "input/InputClasses.h"

#include "core/ClassRegistry.h"
#include "input/Btn_BlankSheet.h"
#include "input/Btn_Crouch.h"
#include "input/Btn_DOOR.h"
#include "input/Btn_DPad.h"
#include "input/Btn_Jump.h"
#include "input/Btn_RotatePlayer.h"
#include "input/Btn_Sprint.h"
#include "input/FPS_Input.h"
#include "input/HubButton.h"
#include "input/J_OrganizeOnScreen.h"
#include "input/M_GenericButton.h"
#include "input/MobileScreenOrientation.h"
#include "input/MouseLook.h"
#include "input/PlayerMovement.h"
#include "input/shubiao.h"
#include "input/texiao.h"

namespace shadeon::game {

// A new input script needs both its include above and a line here. Fields are not listed here, so
// adding one to a script changes its describe() and leaves this function alone.
void registerInputClasses() {
    using shadeon::registerClass;
    registerClass<FPS_Input>();
    registerClass<HubButton>();
    registerClass<Btn_DPad>();
    registerClass<Btn_RotatePlayer>();
    registerClass<Btn_Jump>();
    registerClass<Btn_Crouch>();
    registerClass<Btn_Sprint>();
    registerClass<Btn_DOOR>();
    // The agent-dispatched family.
    registerClass<shadeon::game::M_GenericButton>();
    registerClass<shadeon::game::Btn_BlankSheet>();
    // Screen layout, orientation and tilt; touch tracking and the stand-alone look and walk scripts.
    registerClass<J_OrganizeOnScreen>();
    registerClass<MobileScreenOrientation>();
    registerClass<texiao>();
    registerClass<shubiao>();
    registerClass<MouseLook>();
    registerClass<PlayerMovement>();
}

}  // namespace shadeon::game
