#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/VolumeListener.h"
#include "player/MotorRef.h"

namespace shadeon::game {

class O_CharacterMotor;

// Switches the current motor's swimming on while the player is inside a trigger volume whose
// object is named exactly "Water", and hands that motor the view that steers swimming. Follows
// the motor announced on the kit event hub while enabled.
class M_CheckInWater : public shadeon::Behaviour, public shadeon::VolumeListener {
public:
    shadeon::Ref<shadeon::Transform> camObj;  // the camera or camera holder
    MotorRef motor;       // the current motor; none until one is announced
    bool isInWater = false;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onVolumeEnter(shadeon::Collider& other) override;
    void onVolumeLeave(shadeon::Collider& other) override;

    // Hub handler: adopts the announced motor and gives it the view transform.
    void ControllerChanged(O_CharacterMotor* motorObj);

    static void describe(shadeon::ClassBuilder<M_CheckInWater>& c) {
        c.name("M_CheckInWater").base<shadeon::Behaviour>();
        c.field("camObj", &M_CheckInWater::camObj).field("isInWater", &M_CheckInWater::isInWater);
    }
};

}  // namespace shadeon::game
