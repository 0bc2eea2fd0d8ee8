#pragma once
#include <functional>

namespace shadeon {

// Class-wide state of scripts that outlives scene loads (hub event lists, load-name holders)
// is plain static state. Each owner registers a reset once, so a test or a new run can start
// from a clean slate with resetStaticState().
//
//   static const bool registered = registerStaticReset([] { listeners.clear(); });
void registerStaticReset(std::function<void()> reset);
bool registerStaticResetOnce(const void* key, std::function<void()> reset);
void resetStaticState();

}  // namespace shadeon
