/*
 * Makes NetworkConfig and NetPlayer known to the class registry and carries a scene's network
 * values to the world's NetworkManager. describe() lists each field by name and onCreate() copies
 * the same fields into a NetSettings, so a new setting needs a line in both.
 */
#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "net/NetClasses.h"
#include "net/NetPlayer.h"
#include "net/NetworkConfig.h"
#include "net/NetworkManager.h"

namespace shadeon {

void NetworkConfig::onCreate() {
    NetworkManager* m = world().tryService<NetworkManager>();
    // A world without a manager logs the object's path and goes on, its values unused.
    if (!m) {
        log().error("NetworkConfig " + object().path() + ": no network manager");
        return;
    }
    NetSettings s;
    s.port = port;
    s.maxClients = maxClients;
    s.connectTimeoutMs = connectTimeoutMs;
    s.peerTimeoutMs = peerTimeoutMs;
    s.sendRate = sendRate;
    s.interpolationDelay = interpolationDelay;
    s.maxPlayerSpeed = maxPlayerSpeed;
    s.playerPrefab = playerPrefab;
    s.onlineScene = onlineScene;
    s.offlineScene = offlineScene;
    m->setSettings(std::move(s));
}

void NetworkConfig::Leave() {
    // The session ends first, so the player objects are destroyed and the peers told before the
    // scene changes. The offline scene loads even when no session was running.
    if (NetworkManager* m = world().tryService<NetworkManager>()) m->stop();
    if (!offlineScene.empty()) world().scenes().loadScene(offlineScene);
}

void NetworkConfig::describe(ClassBuilder<NetworkConfig>& c) {
    c.name("NetworkConfig").base<Behaviour>();
    c.field("port", &NetworkConfig::port).field("maxClients", &NetworkConfig::maxClients);
    c.field("connectTimeoutMs", &NetworkConfig::connectTimeoutMs).field("peerTimeoutMs", &NetworkConfig::peerTimeoutMs);
    c.field("sendRate", &NetworkConfig::sendRate).field("interpolationDelay", &NetworkConfig::interpolationDelay);
    c.field("maxPlayerSpeed", &NetworkConfig::maxPlayerSpeed).field("playerPrefab", &NetworkConfig::playerPrefab);
    c.field("onlineScene", &NetworkConfig::onlineScene).field("offlineScene", &NetworkConfig::offlineScene);
    c.handler("Leave", &NetworkConfig::Leave);
}

void registerNetClasses() {
    registerClass<NetPlayer>();
    registerClass<NetworkConfig>();
}

}  // namespace shadeon
