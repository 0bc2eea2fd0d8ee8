/*
 * Enters NavAgent and NavMeshSettings in the class registry.
 */
#include "nav/Nav.h"

#include "core/ClassRegistry.h"

namespace shadeon {

void registerNavClasses() {
    registerClass<NavAgent>();
    registerClass<NavMeshSettings>();
}

}  // namespace shadeon
