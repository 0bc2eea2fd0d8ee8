#include "doors/DoorClasses.h"

#include "core/ClassRegistry.h"
#include "doors/DoorDetection.h"
#include "doors/DoorKey.h"
#include "doors/DoorRotation.h"
#include "doors/DoorSound.h"
#include "doors/DoorTrigger.h"
#include "nav/NavDoorLeaves.h"

namespace shadeon::game {

void registerDoorClasses() {
    using shadeon::registerClass;
    registerClass<DoorRotation>();
    registerClass<DoorTrigger>();
    registerClass<DoorDetection>();
    registerClass<DoorKey>();
    registerClass<DoorSound>();
    // Door leaves open and close the ghosts' way through their doorways.
    shadeon::registerDoorLeafClass(shadeon::classInfoOf<DoorRotation>());
}

}  // namespace shadeon::game
