#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// The older generic-gun interface that the self-contained agent drives; filled in with the
// weapon layer.
class M_GenericGun : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<M_GenericGun>& c) { c.name("M_GenericGun").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
