#include "input/InputClasses.h"

#include "core/ClassRegistry.h"
#include "input/Btn_DPad.h"
#include "input/Btn_RotatePlayer.h"
#include "input/FPS_Input.h"
#include "input/HubButton.h"

void registerInputClasses() {
    using shadeon::registerClass;
    registerClass<FPS_Input>();
    registerClass<HubButton>();
    registerClass<Btn_DPad>();
    registerClass<Btn_RotatePlayer>();
}
