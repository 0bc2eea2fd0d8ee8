#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Lowers the screen to 80 % of its resolution (each side truncated to whole pixels), full
// screen, when its scene starts.
class fenbianlv : public shadeon::Behaviour {
public:
    void onStart() override;
    static void describe(shadeon::ClassBuilder<fenbianlv>& c) { c.name("fenbianlv").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
