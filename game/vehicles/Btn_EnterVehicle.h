#pragma once
#include "core/ClassBuilder.h"
#include "input/HubButton.h"

namespace shadeon::game {

// The enter-vehicle button: a touch on it takes the player (tag "Player") into the nearest free
// vehicle within reach, or out of the one it drives (M_VehicleControl). It holds the finger
// like every hub button, so the touch reaches nothing behind it; hold and lift do nothing.
// There is no computer equivalent.
class Btn_EnterVehicle : public HubButton {
public:
    static void describe(ClassBuilder<Btn_EnterVehicle>& c) { c.name("Btn_EnterVehicle").base<HubButton>(); }

protected:
    void onTouchDown(const Touch& touch) override;
};

}  // namespace shadeon::game
