#pragma once
// Everything a behaviour script needs from the navigation module.
#include "nav/NavAgent.h"
#include "nav/NavDoorLeaves.h"
#include "nav/NavMeshSettings.h"
#include "nav/NavSystem.h"

namespace shadeon {

// Registers the navigation component classes with the class registry, so scene files can name
// them (NavAgent, NavMeshSettings).
void registerNavClasses();

}  // namespace shadeon
