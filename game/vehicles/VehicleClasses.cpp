/*
 * Names each vehicle script by its type for the class registry; a further script is registered by
 * this call only once it has its own line.
 */
#include "vehicles/VehicleClasses.h"

#include "core/ClassRegistry.h"
#include "vehicles/Btn_EnterVehicle.h"
#include "vehicles/M_FloatingVehicleMotor.h"
#include "vehicles/M_VehicleControl.h"
#include "vehicles/M_VehicleMotor.h"

namespace shadeon::game {

void registerVehicleClasses() {
    registerClass<M_VehicleMotor>();
    registerClass<M_FloatingVehicleMotor>();
    registerClass<M_VehicleControl>();
    registerClass<Btn_EnterVehicle>();
}

}  // namespace shadeon::game
