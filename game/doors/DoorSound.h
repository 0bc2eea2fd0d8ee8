#pragma once
#include <string>

#include "core/Core.h"

// The sounds of a door, keyed by the names the trigger zones pass: "opening", "opened",
// "closing", "closed" and "locked". Keys are compared exactly; any other key plays nothing.
class DoorSound : public shadeon::Behaviour {
public:
    void Play(const std::string& name);

    static void describe(shadeon::ClassBuilder<DoorSound>& c) { c.name("DoorSound").base<shadeon::Behaviour>(); }
};
