/*
 * The volume callbacks only set or clear a flag, and the frame step passes that flag to the
 * current motor every frame, so a motor adopted in the water learns of it without a new volume
 * entry.
 */
#include "player/M_CheckInWater.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "player/FPS_Events.h"
#include "player/O_CharacterMotor.h"

namespace shadeon::game {

namespace {
bool isWater(const shadeon::Collider& c) { return c.object().name() == "Water"; }
}  // namespace

void M_CheckInWater::onEnable() { FPS_Events::OnChangeCharacterMotor.add(this, &M_CheckInWater::ControllerChanged); }

void M_CheckInWater::onDisable() { FPS_Events::OnChangeCharacterMotor.remove(this, &M_CheckInWater::ControllerChanged); }

void M_CheckInWater::onFrame() {
    if (!motor) return;
    try {
        if (isInWater) motor->waterControls.GetInWater();
        else motor->waterControls.GetOutOfWater();
    } catch (...) {
        // A failure leaves the water state as it was; the next frame tries again.
    }
}

void M_CheckInWater::onVolumeEnter(shadeon::Collider& other) {
    if (isWater(other)) isInWater = true;
}

void M_CheckInWater::onVolumeLeave(shadeon::Collider& other) {
    if (isWater(other)) isInWater = false;
}

void M_CheckInWater::ControllerChanged(O_CharacterMotor* motorObj) {
    motor = motorObj;
    // A null announcement leaves no motor, and the frame step then does nothing; isInWater is
    // still kept up to date.
    if (motorObj) motorObj->waterControls.camTrans = camObj;
}

}  // namespace shadeon::game
