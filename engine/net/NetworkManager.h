#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Subsystem.h"
#include "net/NetSettings.h"

namespace shadeon {

class SceneObject;
class World;

// LAN play: a host runs a server and its own local player; clients connect to a host's network
// address. The host is the authority: it gives every player an id, spawns one player object per
// player from the configured prefab on every peer, relays the poses (checked, and moves faster
// than the speed limit cut), and decides the scene all peers are in. Clients send their own
// player's pose and show the others interpolated between the host's poses.
//
// Every packet is checked before it is read (size, mark, protocol version, kind, exact length,
// finite numbers, safe scene names, sender rights); a bad one is dropped and logged (a few per
// peer, then no more), and never stops the frame. A peer connecting with another protocol
// version is refused at the door. While it exists it is the world's NetworkManager service; its
// frame hooks receive at the start of a frame and send at its end.
class NetworkManager final : public Subsystem {
public:
    enum class Role { Offline, Host, Client };
    struct Event {
        enum class Kind { Connected, Disconnected } kind;
        std::uint32_t playerId;  // who joined or left; on a client, its own id when it connects or loses the host
    };
    struct Stats {
        std::uint64_t bytesSent = 0, bytesReceived = 0;  // UDP payload of this side
        std::uint64_t packetsDropped = 0;                 // refused as malformed or out of place
    };
    using EventListener = std::function<void(const Event&)>;

    explicit NetworkManager(World& world, NetSettings settings = {});
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    const NetSettings& settings() const { return settings_; }
    // Takes effect at the next start.
    void setSettings(NetSettings settings) { settings_ = std::move(settings); }

    // Starts a server on the settings' port and the host's own player; false (and a log error)
    // when the port cannot be had. A running session is stopped first.
    bool startHost();
    // The host name or address clients connect to.
    void setNetworkAddress(std::string address) { address_ = std::move(address); }
    const std::string& networkAddress() const { return address_; }
    // Starts connecting to the network address; false (and a log error) when it cannot even be
    // tried (no such host name). Success shows later as a Connected event.
    bool startClient();
    // Ends the session: peers are told, player objects go, the role is Offline.
    void stop();

    Role role() const { return role_; }
    // A host always; a client once the host has welcomed it.
    bool isConnected() const;
    // The port the host listens on (its settings' port, or the one the system gave for 0).
    int boundPort() const;
    // The local player's id (the host's is 1); 0 before a client is welcomed.
    std::uint32_t localPlayerId() const { return localId_; }
    std::vector<std::uint32_t> playerIds() const;
    // The object of a player in the current scene, or null.
    SceneObject* playerObject(std::uint32_t id) const;

    // Host only: loads the scene here and on every client (false when not hosting or the name
    // may not travel).
    bool changeScene(const std::string& name);

    // Client: measures the round trip to the host; roundTripMs() holds the answer, -1 until it
    // comes.
    void ping();
    double roundTripMs() const { return roundTripMs_; }

    int addEventListener(EventListener listener);
    void removeEventListener(int id);
    Stats stats() const;

    void frameBegin(World& world) override;
    void frameEnd(World& world) override;

private:
    struct Impl;
    void notify(const Event& e);

    World& world_;
    NetSettings settings_;
    std::string address_ = "localhost";
    Role role_ = Role::Offline;
    std::uint32_t localId_ = 0;
    double roundTripMs_ = -1;
    std::unique_ptr<Impl> impl_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace shadeon
