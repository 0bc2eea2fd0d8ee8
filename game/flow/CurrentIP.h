#pragma once
#include <string>

#include "core/Behaviour.h"

namespace shadeon::game {

// The lobby's address label: shows the device's first IPv4 address in red, or nothing after
// "当前IP：" when it has none or the look-up fails.
class CurrentIP : public shadeon::Behaviour {
public:
    void onStart() override;
    // Uses the world's HostAddressLookup service when there is one, else the system's.
    static std::string GetLocalIP(const shadeon::World* world = nullptr);

    static void describe(shadeon::ClassBuilder<CurrentIP>& c) { c.name("CurrentIP").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
