#include "weapons/WeaponClasses.h"

#include "core/ClassRegistry.h"
#include "weapons/Btn_Fire.h"
#include "weapons/Btn_SwitchWeapon.h"
#include "weapons/FPS_Weapons.h"
#include "weapons/Gun_Regular.h"
#include "weapons/M_DespawnObj.h"
#include "weapons/M_GenericBullet.h"
#include "weapons/M_GenericGun.h"
#include "weapons/M_ParticleDamage.h"
#include "weapons/M_ParticleDespawn.h"
#include "weapons/M_RegularBullet.h"
#include "weapons/M_RegularGun.h"
#include "weapons/M_SoundDespawn.h"
#include "weapons/M_SpawnerHelper.h"
#include "weapons/M_Surface.h"
#include "weapons/PooledCopy.h"
#include "weapons/M_TracerBullet.h"
#include "weapons/RangeTarget.h"

namespace shadeon::game {

void registerWeaponClasses() {
    // Pools and the components that return copies to them.
    registerClass<M_SpawnerHelper>();
    registerClass<PooledCopy>();
    registerClass<M_DespawnObj>();
    registerClass<M_ParticleDespawn>();
    registerClass<M_SoundDespawn>();
    // Bullets, surfaces and what a hit does.
    registerClass<M_GenericBullet>();
    registerClass<M_RegularBullet>();
    registerClass<M_TracerBullet>();
    registerClass<M_Surface>();
    registerClass<M_ParticleDamage>();
    registerClass<RangeTarget>();
    // The weapon list, the working gun and its buttons.
    registerClass<FPS_Weapons>();
    registerClass<Gun_Regular>();
    registerClass<Btn_SwitchWeapon>();
    registerClass<Btn_Fire>();
    // The generic-gun interface the self-contained agent drives.
    registerClass<M_GenericGun>();
    registerClass<M_RegularGun>();
}

}  // namespace shadeon::game
