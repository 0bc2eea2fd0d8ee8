#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Set-up: before its first frame, a frame-rate target of 144 and a fixed physics step of 0.033 s
// (which is then also the step time of the scare timers that count physics steps).
class xianzhen : public shadeon::Behaviour {
public:
    void onStart() override;
    static void describe(shadeon::ClassBuilder<xianzhen>& c) { c.name("xianzhen").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
