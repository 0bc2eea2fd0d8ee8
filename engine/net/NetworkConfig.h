#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"

namespace shadeon {

// Scene data for the world's network manager: when its object is created it hands these
// settings to the manager (for its next start). Its Leave handler ends the session and loads the
// offline scene.
class NetworkConfig : public Behaviour {
public:
    int port = 7777;
    int maxClients = 16;
    int connectTimeoutMs = 5000;  // [Unit: ms]
    int peerTimeoutMs = 5000;     // [Unit: ms]
    int sendRate = 30;            // [Unit: Hz]
    float interpolationDelay = 0.1f;  // [Unit: s]
    float maxPlayerSpeed = 20;    // [Unit: m/s]
    std::string playerPrefab;
    std::string onlineScene;
    std::string offlineScene;

    void onCreate() override;
    void Leave();

    static void describe(ClassBuilder<NetworkConfig>& c);
};

}  // namespace shadeon
