// Benchmarks of LAN play on the loopback address: the round trip of a ping between a client and
// its host (target: at most 1 ms), and a host with 16 clients, every player's pose sent 30 times
// a second, reporting the host's CPU time and the bytes it sends and receives per second of play.
//
// Run: build/bin/net_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "net/NetClasses.h"
#include "net/NetworkManager.h"

namespace shadeon::bench {
namespace {

struct Side {
    World world;
    NetworkManager net;
    explicit Side(NetSettings s) : net(world, std::move(s)) { world.scenes().activateText(R"({"objects": []})"); }
};

NetSettings hostSettings() {
    NetSettings s;
    s.port = 0;
    return s;
}

std::unique_ptr<Side> joinedClient(Side& host) {
    NetSettings s;
    s.port = host.net.boundPort();
    auto c = std::make_unique<Side>(s);
    c->net.setNetworkAddress("127.0.0.1");
    c->net.startClient();
    return c;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One ping from the client, the host answering at once, the client reading the answer.
void BM_LoopbackRoundTrip(benchmark::State& state) {
    registerNetClasses();
    Side host(hostSettings());
    host.net.startHost();
    auto client = joinedClient(host);
    for (int i = 0; i < 2000 && !client->net.isConnected(); ++i) {
        host.world.step(1.0 / 60);
        client->world.step(1.0 / 60);
    }
    if (!client->net.isConnected()) {
        state.SkipWithError("the client did not connect");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        client->net.ping();
        // Service both ends until the answer is in (no frame steps: only the network is timed).
        const auto start = std::chrono::steady_clock::now();
        while (client->net.roundTripMs() < 0) {
            host.net.frameBegin(host.world);
            host.net.frameEnd(host.world);
            client->net.frameBegin(client->world);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) {
                state.SkipWithError("no answer");
                return;
            }
        }
        total += client->net.roundTripMs();
    }
    state.counters["ms_per_round_trip"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One second of play (60 frames) with 16 clients whose players walk; the host's CPU time is
// taken around its own frames only.
void BM_HostWith16Clients(benchmark::State& state) {
    registerNetClasses();
    Side host(hostSettings());
    host.net.startHost();
    std::vector<std::unique_ptr<Side>> clients;
    for (int i = 0; i < 16; ++i) clients.push_back(joinedClient(host));
    auto allJoined = [&] {
        if (host.net.playerIds().size() != 17) return false;
        for (auto& c : clients)
            if (!c->net.isConnected() || c->net.playerIds().size() != 17) return false;
        return true;
    };
    for (int i = 0; i < 5000 && !allJoined(); ++i) {
        host.world.step(1.0 / 60);
        for (auto& c : clients) c->world.step(1.0 / 60);
    }
    if (!allJoined()) {
        state.SkipWithError("the clients did not all join");
        return;
    }
    double hostCpu = 0;
    std::uint64_t bytes0 = host.net.stats().bytesSent + host.net.stats().bytesReceived;
    std::uint64_t sent0 = host.net.stats().bytesSent;
    float x = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            x += 0.05f;
            for (auto& c : clients)
                if (SceneObject* o = c->net.playerObject(c->net.localPlayerId())) o->transform().setPosition({x, 0, 0});
            for (auto& c : clients) c->world.step(1.0 / 60);
            const double t0 = threadCpuSeconds();
            host.world.step(1.0 / 60);
            hostCpu += threadCpuSeconds() - t0;
        }
    }
    const double seconds = static_cast<double>(state.iterations());
    const auto s = host.net.stats();
    state.counters["host_cpu_ms_per_s"] = hostCpu * 1000 / seconds;
    state.counters["host_bytes_per_s"] = static_cast<double>(s.bytesSent + s.bytesReceived - bytes0) / seconds;
    state.counters["host_sent_bytes_per_s"] = static_cast<double>(s.bytesSent - sent0) / seconds;
}
BENCHMARK(BM_HostWith16Clients)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
