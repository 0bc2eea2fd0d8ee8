#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "BadPackets.h"
#include "TempDir.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Transform.h"
#include "core/World.h"
#include "net/NetClasses.h"
#include "net/NetworkManager.h"

namespace {

using namespace shadeon;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Scenes "A" and "B" (empty) in a folder of their own.
struct SceneFolder {
    const test::TempDir dir{"lan"};
    SceneFolder() {
        fs::create_directories(dir / "scenes");
        for (const char* n : {"A", "B"}) std::ofstream(dir / "scenes" / (std::string(n) + ".json")) << R"({"objects": []})";
    }
};

// One game on the network: a world in scene "A" and its network manager.
struct Side {
    World world;
    NetworkManager net;
    explicit Side(const SceneFolder& f, NetSettings s = {}) : net(world, std::move(s)) {
        world.scenes().setContentRoot(f.dir.string());
        EXPECT_TRUE(world.scenes().loadSceneNow("A"));
    }
    int playerObjects() const {
        int n = 0;
        world.forEachObject([&](SceneObject& o) {
            n += o.name().starts_with("NetPlayer");
            return true;
        });
        return n;
    }
};

class LanTest : public ::testing::Test {
protected:
    SceneFolder folder;
    NetSettings hostSettings() {
        NetSettings s;
        s.port = 0;  // any free port
        s.peerTimeoutMs = 300;
        return s;
    }
    // Steps every side a frame at a time (real time passes too, for the network's clocks) until
    // `done` holds; false after `seconds`.
    bool until(std::vector<Side*> sides, const std::function<bool()>& done, double seconds = 3) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            for (Side* s : sides) s->world.step(1.0 / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void SetUp() override {
        resetStaticState();
        registerNetClasses();
    }
};

bool near(Vec3 a, Vec3 b) { return (a - b).length() < 1e-3f; }

TEST_F(LanTest, HostAndTwoClientsJoinSeeEachOtherAndFollowASceneChange) {
    Side host(folder, hostSettings());
    ASSERT_TRUE(host.net.startHost());
    const int port = host.net.boundPort();
    ASSERT_GT(port, 0);
    NetSettings cs;
    cs.port = port;
    Side a(folder, cs), b(folder, cs);
    for (Side* c : {&a, &b}) {
        c->net.setNetworkAddress("127.0.0.1");
        ASSERT_TRUE(c->net.startClient());
    }
    std::vector<Side*> all{&host, &a, &b};
    ASSERT_TRUE(until(all, [&] {
        return a.net.isConnected() && b.net.isConnected() && host.playerObjects() == 3 && a.playerObjects() == 3 &&
               b.playerObjects() == 3;
    }));
    EXPECT_EQ(host.net.playerIds(), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_NE(a.net.localPlayerId(), b.net.localPlayerId());
    EXPECT_TRUE(host.world.log().contains("Network: player 2 joined"));
    EXPECT_LT(a.net.roundTripMs(), 0);  // not measured yet
    a.net.ping();
    ASSERT_TRUE(until(all, [&] { return a.net.roundTripMs() >= 0; }));

    // Each moves its own player; everyone else sees it there.
    host.net.playerObject(1)->transform().setPosition({1, 2, 3});
    a.net.playerObject(a.net.localPlayerId())->transform().setPosition({5, 0, -2});
    const std::uint32_t idA = a.net.localPlayerId();
    ASSERT_TRUE(until(all, [&] {
        return near(host.net.playerObject(idA)->transform().position(), {5, 0, -2}) &&
               near(b.net.playerObject(idA)->transform().position(), {5, 0, -2}) &&
               near(a.net.playerObject(1)->transform().position(), {1, 2, 3}) &&
               near(b.net.playerObject(1)->transform().position(), {1, 2, 3});
    }));

    // The host changes the scene; the clients follow and the players come back where they were.
    ASSERT_TRUE(host.net.changeScene("B"));
    EXPECT_FALSE(host.net.changeScene("../A"));
    ASSERT_TRUE(until(all, [&] {
        for (Side* s : all)
            if (s->world.scenes().activeSceneName() != "B" || s->playerObjects() != 3) return false;
        return true;
    }));
    ASSERT_TRUE(until(all, [&] { return near(b.net.playerObject(idA)->transform().position(), {5, 0, -2}); }));
    EXPECT_EQ(host.world.log().count(LogLevel::Error), 0u);
    EXPECT_EQ(a.world.log().count(LogLevel::Error), 0u);

    // A client leaving is seen by all; the host stopping ends the clients' sessions.
    b.net.stop();
    ASSERT_TRUE(until(all, [&] { return host.playerObjects() == 2 && a.playerObjects() == 2; }));
    host.net.stop();
    ASSERT_TRUE(until(all, [&] { return a.net.role() == NetworkManager::Role::Offline; }));
    EXPECT_EQ(a.playerObjects(), 0);
}

TEST_F(LanTest, ClientsSeeOthersInterpolatedBetweenPoses) {
    Side host(folder, hostSettings());
    ASSERT_TRUE(host.net.startHost());
    NetSettings cs;
    cs.port = host.net.boundPort();
    cs.interpolationDelay = 0.2f;
    Side a(folder, cs);
    a.net.setNetworkAddress("127.0.0.1");
    ASSERT_TRUE(a.net.startClient());
    ASSERT_TRUE(until({&host, &a}, [&] { return a.playerObjects() == 2; }));
    // The host's player walks along x at 3 m/s; the client's copy moves smoothly behind it, in
    // small steps (the host sends 30 poses a second, the client draws 60 frames).
    float x = 0, lastSeen = 0, longestStep = 0;
    int moved = 0;
    for (int frame = 0; frame < 90; ++frame) {
        x += 3.0f / 60;
        host.net.playerObject(1)->transform().setPosition({x, 0, 0});
        host.world.step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        a.world.step(1.0 / 60);
        const float seen = a.net.playerObject(1)->transform().position().x;
        EXPECT_LE(seen, x + 1e-4f);
        if (seen > lastSeen) ++moved;
        longestStep = std::max(longestStep, seen - lastSeen);
        lastSeen = seen;
    }
    EXPECT_GT(lastSeen, 1.0f);
    EXPECT_GT(moved, 45);           // most frames show a new place, not only the pose frames
    EXPECT_LT(longestStep, 0.15f);  // 3 m/s at 60 fps is 0.05 m a frame
}

// Joins and leaves reach the listeners in order; a removed listener hears nothing more, also one
// that removes itself while the event is being delivered.
TEST_F(LanTest, ListenersHearJoinsAndLeavesUntilRemoved) {
    using Kind = NetworkManager::Event::Kind;
    const auto text = [](const NetworkManager::Event& e) {
        return std::string(e.kind == Kind::Connected ? "connected " : "disconnected ") + std::to_string(e.playerId);
    };
    Side host(folder, hostSettings());
    std::vector<std::string> heard, once, dropped, client;
    host.net.addEventListener([&](const NetworkManager::Event& e) { heard.push_back(text(e)); });
    int onceId = 0;
    onceId = host.net.addEventListener([&](const NetworkManager::Event& e) {
        once.push_back(text(e));
        host.net.removeEventListener(onceId);
    });
    const int droppedId = host.net.addEventListener([&](const NetworkManager::Event& e) { dropped.push_back(text(e)); });
    ASSERT_TRUE(host.net.startHost());
    EXPECT_EQ(heard, (std::vector<std::string>{"connected 1"}));

    NetSettings cs;
    cs.port = host.net.boundPort();
    Side a(folder, cs);
    a.net.addEventListener([&](const NetworkManager::Event& e) { client.push_back(text(e)); });
    a.net.setNetworkAddress("127.0.0.1");
    ASSERT_TRUE(a.net.startClient());
    ASSERT_TRUE(until({&host, &a}, [&] { return a.net.isConnected() && heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"connected 1", "connected 2"}));
    EXPECT_EQ(client, (std::vector<std::string>{"connected 2"}));

    host.net.removeEventListener(droppedId);
    host.net.stop();
    ASSERT_TRUE(until({&host, &a}, [&] { return client.size() == 2; }));
    EXPECT_EQ(client, (std::vector<std::string>{"connected 2", "disconnected 2"}));
    EXPECT_EQ(once, (std::vector<std::string>{"connected 1"}));
    EXPECT_EQ(dropped, (std::vector<std::string>{"connected 1", "connected 2"}));
}

// A raw ENet peer that speaks whatever it is told to.
struct RawPeer {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    RawPeer(int port, std::uint32_t version) {
        enet_initialize();
        host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = static_cast<enet_uint16>(port);
        peer = enet_host_connect(host, &a, 2, version);
    }
    ~RawPeer() {
        if (host) enet_host_destroy(host);
        enet_deinitialize();
    }
    // Reads what arrived; true once connected.
    bool connected = false, disconnected = false;
    void pump() {
        ENetEvent e;
        while (host && enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
    }
    void send(const std::vector<std::uint8_t>& bytes, bool reliable = true) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer, reliable ? 0 : 1, p);
        enet_host_flush(host);
    }
    // Gone without a word: no disconnect is sent.
    void vanish() {
        enet_host_destroy(host);
        host = nullptr;
    }
};

TEST_F(LanTest, BadPacketsAreDroppedAndLoggedAndTheHostCarriesOn) {
    Side host(folder, hostSettings());
    ASSERT_TRUE(host.net.startHost());
    RawPeer raw(host.net.boundPort(), net::kProtocolVersion);
    ASSERT_TRUE(until({&host}, [&] {
        raw.pump();
        return raw.connected && host.playerObjects() == 2;
    }));
    const auto bad = net::badPackets();
    net::Message other;  // a pose for a player that is not the sender's
    other.kind = net::MessageKind::Pose;
    other.poses = {{1, {9, 9, 9}, Quat::identity()}};
    net::Message scene;  // the host's to send
    scene.kind = net::MessageKind::Scene;
    scene.scene = "B";
    std::vector<std::vector<std::uint8_t>> packets;
    for (const auto& [bytes, _] : bad) packets.push_back(bytes);
    packets.push_back(net::encode(other));
    packets.push_back(net::encode(scene));
    for (const auto& p : packets) raw.send(p);
    const std::uint64_t expected = packets.size();
    ASSERT_TRUE(until({&host}, [&] { return host.net.stats().packetsDropped >= expected; }));
    EXPECT_EQ(host.net.stats().packetsDropped, expected);
    EXPECT_EQ(host.world.scenes().activeSceneName(), "A");
    EXPECT_TRUE(near(host.net.playerObject(1)->transform().position(), {}));
    // The first few are logged with their reasons, then the log stays quiet.
    EXPECT_TRUE(host.world.log().contains("shorter than its header", LogLevel::Error));
    EXPECT_TRUE(host.world.log().contains("more bad packets from 127.0.0.1", LogLevel::Error));
    EXPECT_EQ(host.world.log().count(LogLevel::Error), 9u);

    // A flood of junk does not hold the frame up, and a good pose still gets through.
    for (int i = 0; i < 2000; ++i) raw.send({'S', 'N', 1, 99}, false);
    net::Message pose;
    pose.kind = net::MessageKind::Pose;
    pose.poses = {{2, {0.25f, 0, 0}, Quat::identity()}};
    raw.send(net::encode(pose));
    ASSERT_TRUE(until({&host}, [&] {
        raw.pump();
        return near(host.net.playerObject(2)->transform().position(), {0.25f, 0, 0});
    }));

    // A client that vanishes is timed out and its player goes.
    raw.vanish();
    ASSERT_TRUE(until({&host}, [&] { return host.playerObjects() == 1; }, 5));
    EXPECT_TRUE(host.world.log().contains("Network: player 2 left"));
}

TEST_F(LanTest, APeerOnAnOldProtocolIsRefusedAtTheDoor) {
    Side host(folder, hostSettings());
    ASSERT_TRUE(host.net.startHost());
    RawPeer old(host.net.boundPort(), 0);
    ASSERT_TRUE(until({&host}, [&] {
        old.pump();
        return old.disconnected;
    }));
    EXPECT_EQ(host.playerObjects(), 1);
    EXPECT_TRUE(host.world.log().contains("protocol version 0, expected 1", LogLevel::Error));
}

TEST_F(LanTest, AClientOfNoHostGivesUp) {
    // A port nobody listens on: bind a host, note its port, close it.
    int port = 0;
    {
        Side probe(folder, hostSettings());
        ASSERT_TRUE(probe.net.startHost());
        port = probe.net.boundPort();
    }
    NetSettings cs;
    cs.port = port;
    cs.connectTimeoutMs = 300;
    cs.offlineScene = "B";
    Side a(folder, cs);
    a.net.setNetworkAddress("127.0.0.1");
    ASSERT_TRUE(a.net.startClient());
    ASSERT_TRUE(until({&a}, [&] { return a.net.role() == NetworkManager::Role::Offline; }, 10));
    EXPECT_TRUE(a.world.log().contains("Network: could not reach the host"));
    a.world.step(1.0 / 60);
    EXPECT_EQ(a.world.scenes().activeSceneName(), "B");
    // A host name that does not resolve is an error at once.
    a.net.setNetworkAddress("no-such-host.invalid");
    EXPECT_FALSE(a.net.startClient());
    EXPECT_TRUE(a.world.log().contains("cannot find the host 'no-such-host.invalid'", LogLevel::Error));
}

}  // namespace
