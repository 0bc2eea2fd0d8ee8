#pragma once

namespace shadeon {

// Registers the network classes (NetPlayer, NetworkConfig) with the class registry.
void registerNetClasses();

}  // namespace shadeon
