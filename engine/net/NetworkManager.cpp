/*
 * Runs one session over ENet, as host or as client. frameBegin() reads the events that arrived,
 * updates the player table from them, creates missing player objects and, on a client, places
 * remote players from buffered poses; frameEnd() sends poses at the set rate and flushes. The host
 * gives out ids and passes everyone's pose on, while a client learns its id from the Welcome. Both
 * roles share the state in Impl, so each start calls stop() first to clear the last session.
 */
#include "net/NetworkManager.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "net/NetMessage.h"
#include "net/NetPlayer.h"
#include "net/detail/EnetLibrary.h"

namespace shadeon {

using net::Message;
using net::MessageKind;
using net::PlayerPose;

namespace {

constexpr std::uint32_t kHostPlayerId = 1;
constexpr int kChannels = 2;          // 0 reliable (spawns, scenes, welcome), 1 poses and pings
constexpr int kMaxEventsPerFrame = 4096;
constexpr int kLoggedBadPackets = 8;  // per peer; more are counted, not logged

std::string peerName(const ENetPeer* peer) {
    char host[64] = "?";
    enet_address_get_host_ip(&peer->address, host, sizeof host);
    return std::string(host) + ":" + std::to_string(peer->address.port);
}

// Steady time does not jump when the wall clock is set. A stamp comes back to the side that made
// it, so clocks of two machines are never compared.
std::uint64_t steadyMicros() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

// Session state for both roles. On the host, `peers` ties each connection to a player id and
// `server` stays null; on a client, `server` is set and `peers` stays empty.
struct NetworkManager::Impl {
    // An entry outlives its scene object: when a scene change removes the object, the reference
    // reads null and the kept pose serves to create it again.
    struct Player {
        Ref<SceneObject> object;
        bool spawnedOnce = false;  // later spawns (after a scene change) keep the last pose
        bool local = false;
        Vec3 position;
        Quat rotation;
        double poseTime = -1;  // host: when the last pose arrived [Unit: s]
    };
    struct Peer {
        std::uint32_t id = 0;
        int badPackets = 0;
    };

    net::detail::EnetLibrary library;
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;  // a client's connection to its host
    bool welcomed = false;
    std::map<ENetPeer*, Peer> peers;  // the host's clients
    std::map<std::uint32_t, Player> players;
    // Ids only count up during a session, so a player who leaves and returns gets a new one. The
    // first client is 2.
    std::uint32_t nextId = kHostPlayerId + 1;
    double nextSend = 0;        // [Unit: s] unscaled time
    double clockOffset = 0;     // host time minus local time, smoothed
    bool haveOffset = false;
    std::uint64_t dropped = 0;
    int badFromServer = 0;

    // The body runs before the members are destroyed, so the ENet host is gone before `library`
    // is.
    ~Impl() { close(); }
    // Sends no goodbye and leaves `players` alone; stop() does both. Destroying the host frees its
    // peers, so every ENetPeer pointer kept here has to be dropped with it. A second call finds no
    // host and does no harm.
    void close() {
        if (host) enet_host_destroy(host);
        host = nullptr;
        server = nullptr;
        peers.clear();
        welcomed = false;
    }
};

NetworkManager::NetworkManager(World& world, NetSettings settings)
    : world_(world), settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
    world.provide<NetworkManager>(this);
    world.addSubsystem(this);
}

NetworkManager::~NetworkManager() {
    // Runs while the world reference is still in use, since stop() destroys the player objects
    // through it.
    stop();
    world_.removeSubsystem(this);
    // Another manager may have been provided since, and that one must stay.
    if (world_.tryService<NetworkManager>() == this) world_.provide<NetworkManager>(nullptr);
}

namespace {

void sendTo(ENetPeer* peer, const Message& m, bool reliable) {
    const std::vector<std::uint8_t> bytes = net::encode(m);
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // A successful send hands the packet to ENet; after a failed one it is still ours to destroy.
    if (enet_peer_send(peer, reliable ? 0 : 1, p) != 0) enet_packet_destroy(p);
}

void broadcast(ENetHost* host, const Message& m, bool reliable) {
    const std::vector<std::uint8_t> bytes = net::encode(m);
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // Encoded once for all connected peers. ENet frees the packet itself, even when there is
    // nobody to send it to.
    enet_host_broadcast(host, reliable ? 0 : 1, p);
}

void setTimeouts(ENetPeer* peer, int timeoutMs) {
    // Equal minimum and maximum make ENet drop a silent peer after about this time. Pinging at a
    // quarter of it keeps an idle connection alive: 5000 ms gives a ping every 1250 ms, and 100 ms
    // gives 25, raised to 50.
    const auto t = static_cast<enet_uint32>(std::max(100, timeoutMs));
    enet_peer_timeout(peer, 32, t, t);
    enet_peer_ping_interval(peer, std::max<enet_uint32>(50, t / 4));
}

}  // namespace

bool NetworkManager::startHost() {
    stop();
    if (!impl_->library.ok()) {
        world_.log().error("Network: the network library did not start");
        return false;
    }
    // Checked before the cast to 16 bits, which would turn 70000 into 4464.
    if (settings_.port < 0 || settings_.port > 65535) {
        world_.log().error("Network: port " + std::to_string(settings_.port) + " is out of range");
        return false;
    }
    ENetAddress a{};
    a.host = ENET_HOST_ANY;
    a.port = static_cast<enet_uint16>(settings_.port);
    // 4095 is the most peers ENet allows in one host; the two zeros leave the bandwidth unlimited.
    impl_->host = enet_host_create(&a, static_cast<size_t>(std::clamp(settings_.maxClients, 1, 4095)), kChannels, 0, 0);
    if (!impl_->host) {
        world_.log().error("Network: cannot host on port " + std::to_string(settings_.port) +
                           " (is it in use by another program?)");
        return false;
    }
    role_ = Role::Host;
    localId_ = kHostPlayerId;
    impl_->nextId = kHostPlayerId + 1;
    // The host plays too. This only makes its table entry; the next frameBegin() creates the
    // object.
    impl_->players[kHostPlayerId].local = true;
    world_.log().info("Network: hosting on port " + std::to_string(boundPort()));
    if (!settings_.onlineScene.empty() && world_.scenes().activeSceneName() != settings_.onlineScene)
        world_.scenes().loadScene(settings_.onlineScene);
    // Comes last, so a listener already finds the role, the id and the port in place.
    notify({Event::Kind::Connected, kHostPlayerId});
    return true;
}

bool NetworkManager::startClient() {
    stop();
    if (!impl_->library.ok()) {
        world_.log().error("Network: the network library did not start");
        return false;
    }
    ENetAddress a{};
    if (address_.empty() || enet_address_set_host(&a, address_.c_str()) != 0) {
        world_.log().error("Network: cannot find the host '" + address_ + "'");
        return false;
    }
    a.port = static_cast<enet_uint16>(std::clamp(settings_.port, 0, 65535));
    impl_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!impl_->host) {
        world_.log().error("Network: cannot open a socket");
        return false;
    }
    // The version travels with the connection request and is read as the event's data on the host,
    // so a mismatch is refused before any message is sent.
    impl_->server = enet_host_connect(impl_->host, &a, kChannels, net::kProtocolVersion);
    if (!impl_->server) {
        world_.log().error("Network: cannot connect to " + address_);
        // role_ is still Offline here, so a later stop() would return at once and leave this ENet
        // host open.
        impl_->close();
        return false;
    }
    // Holds for the attempt only; once connected, frameBegin() sets peerTimeoutMs instead.
    setTimeouts(impl_->server, settings_.connectTimeoutMs);
    role_ = Role::Client;
    localId_ = 0;
    world_.log().info("Network: connecting to " + address_ + ":" + std::to_string(a.port));
    // True means the attempt has begun. The Connected event follows with the host's Welcome, and a
    // failed attempt shows up as a disconnect in frameBegin().
    return true;
}

void NetworkManager::stop() {
    if (role_ == Role::Offline) return;
    Impl& m = *impl_;
    if (m.host) {
        // A disconnect is only queued, so the flush has to come before close() destroys the host.
        // Nobody waits for an answer; a peer that misses the notice notices the silence by its own
        // timeout.
        for (auto& [peer, _] : m.peers) enet_peer_disconnect(peer, 0);
        if (m.server) enet_peer_disconnect(m.server, 0);
        enet_host_flush(m.host);
    }
    m.close();
    for (auto& [id, p] : m.players)
        if (SceneObject* o = p.object.get()) world_.destroy(*o);
    m.players.clear();
    // The next host has a different clock, so its first Poses must set the offset afresh.
    m.haveOffset = false;
    role_ = Role::Offline;
    localId_ = 0;
}

bool NetworkManager::isConnected() const { return role_ == Role::Host || (role_ == Role::Client && impl_->welcomed); }

int NetworkManager::boundPort() const {
    if (!impl_->host) return 0;
    ENetAddress a{};
    // The socket knows the port the system picked when 0 was asked for; the configured address is
    // only the fallback.
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return impl_->host->address.port;
    return a.port;
}

std::vector<std::uint32_t> NetworkManager::playerIds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, _] : impl_->players) ids.push_back(id);
    return ids;
}

SceneObject* NetworkManager::playerObject(std::uint32_t id) const {
    auto it = impl_->players.find(id);
    // Null for an unknown id, and also for a known player whose object is not created yet or went
    // with a scene change.
    return it == impl_->players.end() ? nullptr : it->second.object.get();
}

bool NetworkManager::changeScene(const std::string& name) {
    // The name is checked here because every client's decode() would refuse a packet with a bad
    // one.
    if (role_ != Role::Host || !net::isSafeSceneName(name)) return false;
    Message m;
    m.kind = MessageKind::Scene;
    m.scene = name;
    broadcast(impl_->host, m, true);
    world_.scenes().loadScene(name);
    return true;
}

void NetworkManager::ping() {
    if (role_ != Role::Client || !impl_->server) return;
    // Stays -1 until the Pong arrives, and for good if either packet is lost, as both are sent
    // unreliably.
    roundTripMs_ = -1;
    Message m;
    m.kind = MessageKind::Ping;
    m.stamp = steadyMicros();
    sendTo(impl_->server, m, false);
    // Sent now, so the wait until frameEnd() does not count as travel time.
    enet_host_flush(impl_->host);
}

int NetworkManager::addEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void NetworkManager::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void NetworkManager::notify(const Event& e) {
    // Listeners are called from a copy, so one may add or remove listeners meanwhile. One removed
    // during the round is still called in it.
    const auto snapshot = listeners_;
    for (const auto& [id, l] : snapshot) l(e);
}

NetworkManager::Stats NetworkManager::stats() const {
    Stats s;
    // The byte totals belong to the ENet host and start over with each session, while `dropped`
    // sits in Impl and keeps counting.
    if (impl_->host) {
        s.bytesSent = impl_->host->totalSentData;
        s.bytesReceived = impl_->host->totalReceivedData;
    }
    s.packetsDropped = impl_->dropped;
    return s;
}

void NetworkManager::frameBegin(World& world) {
    Impl& m = *impl_;
    if (!m.host) return;
    const double now = world.time().unscaledTime();

    // Poses and questions of this side only go out at the end of the frame; here everything
    // that arrived is read, a bounded number of events per frame.
    auto refuse = [&](ENetPeer* from, int& count, const std::string& why) {
        // Each refusal counts, but the log stays bounded: counts 0 to 7 write the reason, 8 writes
        // one last notice, and later ones write nothing.
        ++m.dropped;
        if (count < kLoggedBadPackets)
            world.log().error("Network: dropped a packet from " + peerName(from) + ": " + why);
        else if (count == kLoggedBadPackets)
            world.log().error("Network: more bad packets from " + peerName(from) + " are not logged");
        ++count;
    };

    auto spawn = [&](std::uint32_t id, Impl::Player& p) {
        SceneObject* tmpl = settings_.playerPrefab.empty() ? nullptr : world.scenes().prefabTemplate(settings_.playerPrefab);
        // Only the host sets poseTime, so on a client spawnedOnce alone tells a newcomer from a
        // player coming back after a scene change. Player 3 starts 1.5 * 2 = 3 units along x from
        // the template.
        if (p.poseTime < 0 && !p.spawnedOnce) {
            // A newcomer stands beside the others at the template's spot until its pose arrives.
            p.position = (tmpl ? tmpl->transform().position() : Vec3{}) + Vec3{1.5f * static_cast<float>(id - 1), 0, 0};
            p.rotation = tmpl ? tmpl->transform().rotation() : Quat::identity();
            p.spawnedOnce = true;
        }
        SceneObject& o = tmpl ? world.instantiate(*tmpl, p.position, p.rotation) : world.createObject();
        if (!tmpl) o.transform().setPositionAndRotation(p.position, p.rotation);
        o.setName("NetPlayer" + std::to_string(id));
        NetPlayer* np = o.getComponent<NetPlayer>();
        // The prefab may carry a NetPlayer already; one is added only when it does not.
        if (!np) np = &o.addComponent<NetPlayer>();
        np->id_ = id;
        np->local_ = p.local;
        p.object.reset(&o);
    };

    ENetEvent e;
    // A timeout of 0 returns at once when nothing is waiting. The bound keeps a flood of packets
    // from holding up the frame; the rest waits for the next one.
    for (int n = 0; n < kMaxEventsPerFrame && enet_host_service(m.host, &e, 0) > 0; ++n) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            // This is only the transport link. The client does not count as connected until the
            // Welcome gives it an id.
            if (role_ == Role::Client) {
                world.log().info("Network: connected to " + peerName(e.peer));
                setTimeouts(e.peer, settings_.peerTimeoutMs);
                continue;
            }
            if (e.data != net::kProtocolVersion) {
                world.log().error("Network: refused " + peerName(e.peer) + ": protocol version " +
                                  std::to_string(e.data) + ", expected " + std::to_string(net::kProtocolVersion));
                ++m.dropped;
                // Closes without raising a disconnect event on this side, and the peer never
                // enters `peers`.
                enet_peer_disconnect_now(e.peer, 0);
                continue;
            }
            setTimeouts(e.peer, settings_.peerTimeoutMs);
            const std::uint32_t id = m.nextId++;
            m.peers[e.peer] = Impl::Peer{id, 0};
            Message welcome;
            welcome.kind = MessageKind::Welcome;
            welcome.id = id;
            const std::string& scene = world.scenes().activeSceneName();
            // A name that may not travel is sent empty, which decode() accepts in a Welcome and
            // the client takes as no scene to load.
            welcome.scene = net::isSafeSceneName(scene) ? scene : "";
            // Goes out before the Spawns on the same reliable channel, which keeps order, so the
            // client knows its own id when its own Spawn arrives.
            sendTo(e.peer, welcome, true);
            for (const auto& [other, _] : m.players) {
                Message s;
                s.kind = MessageKind::Spawn;
                s.id = other;
                sendTo(e.peer, s, true);
            }
            // Added after the loop above, so the newcomer is not in that list; the broadcast below
            // tells everyone, the newcomer included. Its object is created after the event loop.
            m.players[id];
            Message s;
            s.kind = MessageKind::Spawn;
            s.id = id;
            broadcast(m.host, s, true);
            world.log().info("Network: player " + std::to_string(id) + " joined from " + peerName(e.peer));
            notify({Event::Kind::Connected, id});
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            if (role_ == Role::Client) {
                // Kept for the event, because stop() sets localId_ to 0.
                const std::uint32_t self = localId_;
                world.log().info(m.welcomed ? "Network: the host is gone" : "Network: could not reach the host");
                stop();
                if (!settings_.offlineScene.empty()) world.scenes().loadScene(settings_.offlineScene);
                notify({Event::Kind::Disconnected, self});
                // stop() destroyed the ENet host, so the loop must not ask it for another event.
                return;
            }
            auto it = m.peers.find(e.peer);
            if (it == m.peers.end()) continue;  // refused at the door
            const std::uint32_t id = it->second.id;
            // ENet uses the peer's slot again for later connections, so the old entry has to go
            // now.
            m.peers.erase(it);
            if (auto p = m.players.find(id); p != m.players.end()) {
                if (SceneObject* o = p->second.object.get()) world.destroy(*o);
                m.players.erase(p);
            }
            Message d;
            d.kind = MessageKind::Despawn;
            d.id = id;
            broadcast(m.host, d, true);
            world.log().info("Network: player " + std::to_string(id) + " left");
            notify({Event::Kind::Disconnected, id});
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            std::string why;
            const auto msg = net::decode(e.packet->data, e.packet->dataLength, why);
            // The receiver owns the packet. decode() copied what it needs into the message, so it
            // can go before any of the branches below.
            enet_packet_destroy(e.packet);
            if (role_ == Role::Host) {
                auto it = m.peers.find(e.peer);
                if (it == m.peers.end()) continue;
                Impl::Peer& from = it->second;
                if (!msg) {
                    refuse(e.peer, from.badPackets, why);
                    continue;
                }
                if (msg->kind == MessageKind::Ping) {
                    Message pong;
                    pong.kind = MessageKind::Pong;
                    pong.stamp = msg->stamp;
                    sendTo(e.peer, pong, false);
                } else if (msg->kind == MessageKind::Pose) {
                    const PlayerPose& pose = msg->poses.front();
                    // A client may move only the player its own connection was given.
                    if (pose.id != from.id) {
                        refuse(e.peer, from.badPackets, "a pose for player " + std::to_string(pose.id));
                        continue;
                    }
                    Impl::Player& p = m.players[from.id];
                    Vec3 to = pose.position;
                    // The first pose is taken as it is, since there is no earlier one to measure
                    // from.
                    if (p.poseTime >= 0) {
                        // Two poses read in the same frame would give a time of 0, so at least one
                        // send interval is granted.
                        const double dt = std::max(now - p.poseTime, 1.0 / std::max(1, settings_.sendRate));
                        // The half unit on top gives room for uneven arrival. At speed 20 and 30
                        // poses a second the limit is 20 / 30 + 0.5, about 1.17; a step of 3 is
                        // cut to that length in the same direction.
                        const float limit = settings_.maxPlayerSpeed * static_cast<float>(dt) + 0.5f;
                        const Vec3 step = to - p.position;
                        const float len = step.length();
                        if (len > limit) to = p.position + step * (limit / len);
                    }
                    p.position = to;
                    p.rotation = pose.rotation.normalized();
                    p.poseTime = now;
                    // With no object at the moment, the pose still stays in the table and is used
                    // when the object is created again.
                    if (SceneObject* o = p.object.get()) o->transform().setPositionAndRotation(p.position, p.rotation);
                } else {
                    refuse(e.peer, from.badPackets,
                           "message kind " + std::to_string(static_cast<int>(msg->kind)) + " is the host's to send");
                }
                continue;
            }
            // A client: only its host speaks to it.
            if (!msg) {
                refuse(e.peer, m.badFromServer, why);
                continue;
            }
            switch (msg->kind) {
                case MessageKind::Welcome:
                    localId_ = msg->id;
                    m.welcomed = true;
                    world.log().info("Network: joined as player " + std::to_string(localId_));
                    if (!msg->scene.empty() && msg->scene != world.scenes().activeSceneName())
                        world.scenes().loadScene(msg->scene);
                    // Entries made while localId_ was still 0 get their flag now, in the table and
                    // on the object, because NetPlayer keeps its own copy.
                    for (auto& [id, p] : m.players) {
                        p.local = id == localId_;
                        if (SceneObject* o = p.object.get()) o->getComponent<NetPlayer>()->local_ = p.local;
                    }
                    notify({Event::Kind::Connected, localId_});
                    break;
                case MessageKind::Spawn: {
                    // Makes the entry or finds it, so a repeated Spawn changes nothing. The object
                    // is created after the event loop.
                    Impl::Player& p = m.players[msg->id];
                    p.local = msg->id == localId_;
                    break;
                }
                case MessageKind::Despawn:
                    if (auto p = m.players.find(msg->id); p != m.players.end()) {
                        if (SceneObject* o = p->second.object.get()) world.destroy(*o);
                        m.players.erase(p);
                    }
                    break;
                case MessageKind::Poses: {
                    // Travel time is part of each sample, so samples vary from packet to packet.
                    const double offset = msg->time - now;
                    // The first sample, or one more than a second off, is taken whole; others move
                    // the offset a tenth of the way, so playback does not jitter. From 5.00, a
                    // sample of 5.20 gives 5.02.
                    if (!m.haveOffset || offset > m.clockOffset + 1 || offset < m.clockOffset - 1) m.clockOffset = offset;
                    else m.clockOffset += 0.1 * (offset - m.clockOffset);
                    m.haveOffset = true;
                    for (const PlayerPose& pose : msg->poses) {
                        auto p = m.players.find(pose.id);
                        // Poses use another channel than Spawn and Despawn and may arrive before
                        // the one or after the other, so unknown ids are skipped. The local player
                        // is skipped because its own object leads.
                        if (p == m.players.end() || p->second.local) continue;
                        if (SceneObject* o = p->second.object.get())
                            if (NetPlayer* np = o->getComponent<NetPlayer>())
                                np->addSnapshot({msg->time, pose.position, pose.rotation.normalized()});
                        // Kept beside the snapshots, which go with the object, so a player created
                        // again after a scene change stands at its last known pose.
                        p->second.position = pose.position;
                        p->second.rotation = pose.rotation.normalized();
                    }
                    break;
                }
                case MessageKind::Scene: world.scenes().loadScene(msg->scene); break;
                case MessageKind::Ping: {
                    Message pong;
                    pong.kind = MessageKind::Pong;
                    pong.stamp = msg->stamp;
                    sendTo(e.peer, pong, false);
                    break;
                }
                case MessageKind::Pong:
                    // The stamp is this side's own clock in microseconds, so the difference
                    // divided by 1000 is the round trip in milliseconds.
                    roundTripMs_ = static_cast<double>(steadyMicros() - msg->stamp) / 1000.0;
                    break;
                case MessageKind::Pose: refuse(e.peer, m.badFromServer, "a pose is a client's to send"); break;
            }
        }
    }
    if (!m.host) return;

    // Players whose objects went with a scene change come back in the new scene.
    for (auto& [id, p] : m.players)
        if (!p.object.get() && (role_ == Role::Host || m.welcomed)) spawn(id, p);

    // Clients show the others a little in the past, between the host's poses.
    if (role_ == Role::Client && m.haveOffset) {
        // Local time moved to the host's clock and then back by the delay: at 10 s with an offset
        // of 5 and a delay of 0.1, the pose for 14.9 is shown. At 30 poses a second that leaves
        // about three intervals for the next pose to arrive.
        const double t = now + m.clockOffset - settings_.interpolationDelay;
        for (auto& [id, p] : m.players) {
            if (p.local) continue;
            SceneObject* o = p.object.get();
            NetPlayer* np = o ? o->getComponent<NetPlayer>() : nullptr;
            Vec3 pos;
            Quat rot;
            // Without a snapshot yet, the object stays where spawn() put it.
            if (np && np->poseAt(t, pos, rot)) o->transform().setPositionAndRotation(pos, rot);
        }
    }
}

void NetworkManager::frameEnd(World& world) {
    Impl& m = *impl_;
    if (!m.host) return;
    const double now = world.time().unscaledTime();
    // The small margin keeps a rounding error from pushing a due send to the next frame.
    if (now + 1e-9 >= m.nextSend) {
        const double interval = 1.0 / std::max(1, settings_.sendRate);
        // Counts from the due time, not from now, so late frames do not lower the average rate:
        // due at 1.000 and sent at 1.010, the next is due at 1.033. After a long stall `now` wins,
        // which avoids a burst of overdue sends.
        m.nextSend = std::max(m.nextSend + interval, now);
        auto poseOf = [](std::uint32_t id, const Impl::Player& p) {
            PlayerPose pose{id, p.position, p.rotation};
            // The live transform comes first, as game code may have moved the object; for the
            // host's own player the table is not updated from it. The table fills in while the
            // object is missing.
            if (SceneObject* o = p.object.get()) {
                pose.position = o->transform().position();
                pose.rotation = o->transform().rotation();
            }
            return pose;
        };
        if (role_ == Role::Host && !m.peers.empty()) {
            Message poses;
            poses.kind = MessageKind::Poses;
            // The host's own clock: clients order their snapshots by it and work out their offset
            // from it.
            poses.time = now;
            for (const auto& [id, p] : m.players) {
                poses.poses.push_back(poseOf(id, p));
                if (poses.poses.size() == net::kMaxPosesPerPacket) {
                    broadcast(m.host, poses, false);
                    poses.poses.clear();
                }
            }
            if (!poses.poses.empty()) broadcast(m.host, poses, false);
        } else if (role_ == Role::Client && m.welcomed && m.server) {
            auto me = m.players.find(localId_);
            // Nothing is sent while the own object is missing, as between a scene change and its
            // return.
            if (me != m.players.end() && me->second.object.get()) {
                Message pose;
                pose.kind = MessageKind::Pose;
                pose.poses.push_back(poseOf(localId_, me->second));
                sendTo(m.server, pose, false);
            }
        }
    }
    // Runs even when no poses were due, so Spawns, Pongs and scene changes queued this frame leave
    // now.
    enet_host_flush(m.host);
}

}  // namespace shadeon
