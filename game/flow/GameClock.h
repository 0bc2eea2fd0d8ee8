#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// While an object carrying it is active, the game stands still and the cursor shows.
class Pause : public shadeon::Behaviour {
public:
    void onFrame() override;
    static void describe(shadeon::ClassBuilder<Pause>& c) { c.name("Pause").base<shadeon::Behaviour>(); }
};

// While an object carrying it is active, the game runs at normal speed and the cursor hides.
class Sstart : public shadeon::Behaviour {
public:
    void onFrame() override;
    static void describe(shadeon::ClassBuilder<Sstart>& c) { c.name("Sstart").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
