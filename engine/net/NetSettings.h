#pragma once
#include <cstdint>
#include <string>

namespace shadeon {

// How the network manager plays on the local network.
struct NetSettings {
    // The UDP port a host listens on and a client connects to; 0 lets a host take any free port
    // (boundPort() tells which). [Limit: 0..65535]
    int port = 7777;
    // Players beyond this many clients are refused at the door.
    int maxClients = 16;
    // A client gives up connecting, and a host or client drops a silent peer, after this long.
    // [Unit: ms]
    int connectTimeoutMs = 5000;
    int peerTimeoutMs = 5000;
    // Player poses are sent this often. [Unit: Hz]
    int sendRate = 30;
    // Clients show other players this far behind the newest pose, to interpolate. [Unit: s]
    float interpolationDelay = 0.1f;
    // Moves a client reports faster than this are cut to it. [Unit: m/s]
    float maxPlayerSpeed = 20;
    // The prefab spawned for every player, and the scenes loaded once connected and after the
    // connection ends; empty scene names load nothing.
    std::string playerPrefab;
    std::string onlineScene;
    std::string offlineScene;
};

}  // namespace shadeon
