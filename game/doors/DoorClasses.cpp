#include "doors/DoorClasses.h"

#include "core/ClassRegistry.h"
#include "doors/DoorRotation.h"

void registerDoorClasses() {
    using shadeon::registerClass;
    registerClass<DoorRotation>();
}
