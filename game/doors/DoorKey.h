#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// A marker with no fields and no behaviour: a zone whose Script names DoorKey (with HasScript on)
// reacts only to colliders whose object carries one.
class DoorKey : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<DoorKey>& c) { c.name("DoorKey").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
