/*
 * Forwards a touch to M_VehicleControl::EnterOrLeave and ignores its result.
 */
#include "vehicles/Btn_EnterVehicle.h"

#include "vehicles/M_VehicleControl.h"

namespace shadeon::game {

void Btn_EnterVehicle::onTouchDown(const Touch&) { M_VehicleControl::EnterOrLeave(world()); }

}  // namespace shadeon::game
