#include "weapons/WeaponClasses.h"

#include "core/ClassRegistry.h"
#include "weapons/M_GenericGun.h"
#include "weapons/M_RegularGun.h"

namespace shadeon::game {

void registerWeaponClasses() {
    // The generic-gun interface the self-contained agent drives.
    registerClass<M_GenericGun>();
    registerClass<M_RegularGun>();
}

}  // namespace shadeon::game
