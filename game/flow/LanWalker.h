#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Walks this device's own figure in the LAN room with the "Horizontal" and "Vertical" axes; the
// figures of the other players are moved by the network and left alone.
class LanWalker : public shadeon::Behaviour {
public:
    float speed = 3;  // [Unit: m/s]

    void onFrame() override;

    static void describe(shadeon::ClassBuilder<LanWalker>& c) {
        c.name("LanWalker").base<shadeon::Behaviour>();
        c.field("speed", &LanWalker::speed);
    }
};

}  // namespace shadeon::game
