/*
 * Takes a modifier's instance id from the slot index of the component passed to Init.
 */
#include "player/O_Modifier.h"

namespace shadeon::game {

int engineInstanceId(const shadeon::Tracked& t) { return static_cast<int>(t.slotIndex()); }

void O_CharContModifier::Init(const shadeon::Component& comp) { instanceId = engineInstanceId(comp); }

}  // namespace shadeon::game
