// Same-work benchmarks: the worlds of ../shared/bench/peer-worlds.txt beside the repository (or
// the file named by SHADEON_PEER_WORLDS), rebuilt item by item, and the workloads that were measured on them with
// a general-purpose open-source engine (its 3.2 release, Bullet backend, 60 fixed steps per
// second). Each benchmark prints our figure and, as "peer_ratio", how many times faster than the
// peer's median it is (above 1: ahead).
//   Peer/move_single   one character move among 1,000 boxes            peer 14.7 us per move
//   Peer/move_many     one physics frame with 1,000 characters          peer 20.0 ms
//   Peer/rays          closest-hit ray casts against 1,000 boxes        peer 124,000 per second
//   Peer/triggers      a frame with 1,000 areas and 100 characters;     peer 0.76 ms, areas 0.31 ms
//                      "areas_ms" is the areas' own share (the same frame without them taken off)
//   Peer/path_queries  path queries on the floor with 50 obstacles      peer 23,400 per second
//   Peer/nav_build     the navigation mesh of that floor                peer 40 ms
//   Peer/script_step   a frame of one per-frame script per object       peer 88 / 252 ns per object
//   Peer/scene_load    loading a 10,000-object scene                    peer 309 ms
//
// Run: scripts/bench-peer (one core, three rounds)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "math/Quat.h"
#include "nav/Nav.h"
#include "nav/NavMesh.h"
#include "physics/Physics.h"

namespace shadeon::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60;

// ---- the worlds file

// The items of every section, each a list of numbers, in file order.
using Section = std::map<std::string, std::vector<std::vector<float>>>;

const std::map<std::string, Section>& worlds() {
    static const std::map<std::string, Section> loaded = [] {
        // The shared folder beside the repository (or beside the folder of its worktrees).
        const char* env = std::getenv("SHADEON_PEER_WORLDS");
        std::string path = env ? env : SHADEON_SOURCE_DIR "/../shared/bench/peer-worlds.txt";
        if (!env && !std::ifstream(path)) path = SHADEON_SOURCE_DIR "/../../shared/bench/peer-worlds.txt";
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read the peer worlds at " + path + " (set SHADEON_PEER_WORLDS)");
        std::map<std::string, Section> out;
        Section* section = nullptr;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            std::istringstream s(line);
            std::string word;
            s >> word;
            if (word == "#") {
                s >> word;
                section = &out[word];
                continue;
            }
            if (!section) continue;
            std::vector<float> numbers;
            float v = 0;
            while (s >> v) numbers.push_back(v);
            (*section)[word].push_back(std::move(numbers));
        }
        return out;
    }();
    return loaded;
}

const std::vector<std::vector<float>>& items(const std::string& section, const std::string& kind) {
    static const std::vector<std::vector<float>> none;
    const auto s = worlds().find(section);
    if (s == worlds().end()) return none;
    const auto k = s->second.find(kind);
    return k == s->second.end() ? none : k->second;
}

void reportRatio(benchmark::State& state, double ours, double peer, bool higherIsBetter) {
    state.counters["peer"] = peer;
    state.counters["peer_ratio"] = higherIsBetter ? ours / peer : peer / ours;
}

// ---- physics worlds

void addBox(World& world, Vec3 position, float yaw, Vec3 size, bool trigger = false) {
    SceneObject& o = world.createObject("Box");
    o.transform().setPosition(position);
    o.transform().setRotation(Quat::euler(0, yaw * 57.29578f, 0));
    BoxCollider& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    b.setTrigger(trigger);
}

// The ground the characters land on (the worlds' boxes stand on y = 0).
void addGround(World& world) { addBox(world, {0, -0.5f, 0}, 0, {400, 1, 400}); }

void addBoxes(World& world, const std::string& section) {
    for (const auto& b : items(section, "box")) addBox(world, {b[0], b[1], b[2]}, b[3], {1, 1, 1});
}

// Walks at 5 m/s along the heading angle + omega * t, falling at 9.8 m/s^2 until it lands.
class PeerWalker : public Behaviour {
public:
    CharacterController* controller = nullptr;
    float angle = 0, omega = 0;  // [Unit: rad, rad/s]
    float fall = 0;              // [Unit: m/s] downwards
    double t = 0;
    void onFixedStep() override { walk(time().frameTime()); }
    void walk(float dt) {
        const float heading = angle + omega * static_cast<float>(t);
        t += dt;
        fall += 9.8f * dt;
        controller->move(Vec3{std::cos(heading) * 5, -fall, std::sin(heading) * 5} * dt);
        if (controller->isGrounded()) fall = 0;
    }
    static void describe(ClassBuilder<PeerWalker>& c) { c.name("PeerWalker").base<Behaviour>(); }
};

std::vector<PeerWalker*> addCharacters(World& world, const std::string& section) {
    std::vector<PeerWalker*> walkers;
    for (const auto& c : items(section, "char")) {
        SceneObject& o = world.createObject("Character");
        o.transform().setPosition({c[0], c[1] - 1, c[2]});  // the capsule's centre is 1 m above its base
        CharacterController& cc = o.addComponent<CharacterController>();
        cc.setRadius(0.5f);
        cc.setHeight(2);
        cc.setCenter({0, 1, 0});
        PeerWalker& w = o.addComponent<PeerWalker>();
        w.controller = &cc;
        w.angle = c[3];
        w.omega = c[4];
        walkers.push_back(&w);
    }
    return walkers;
}

// Steps `world` by one frame of exactly one fixed step.
void fixedFrame(World& world) { world.step(static_cast<double>(kStep)); }

void moveSingle(benchmark::State& state) {
    World world;
    world.time().setFixedStep(kStep);
    PhysicsWorld physics(world);
    addGround(world);
    addBoxes(world, "move_single");
    auto walkers = addCharacters(world, "move_single");
    if (walkers.empty()) return state.SkipWithError("no character in move_single");
    PeerWalker& w = *walkers.front();
    w.setEnabled(false);  // moved by hand below
    int64_t moves = 0;
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) w.walk(kStep);
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        moves += 100;
        state.SetIterationTime(d * 1e-9);
    }
    const double us = ns / static_cast<double>(moves) * 1e-3;
    state.counters["us_per_move"] = us;
    reportRatio(state, us, 14.7, false);
}
BENCHMARK(moveSingle)->Name("Peer/move_single")->UseManualTime()->Unit(benchmark::kMicrosecond);

void moveMany(benchmark::State& state) {
    World world;
    world.time().setFixedStep(kStep);
    PhysicsWorld physics(world);
    addGround(world);
    addBoxes(world, "move_many");
    addCharacters(world, "move_many");
    fixedFrame(world);  // start steps
    double ns = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fixedFrame(world);
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        ++frames;
        state.SetIterationTime(d * 1e-9);
    }
    const double ms = ns / static_cast<double>(frames) * 1e-6;
    state.counters["ms_per_frame"] = ms;
    reportRatio(state, ms, 20.0, false);
}
BENCHMARK(moveMany)->Name("Peer/move_many")->UseManualTime()->Unit(benchmark::kMillisecond);

void rays(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    addBoxes(world, "rays");
    struct Query {
        Vec3 origin, direction;
        float length;
    };
    std::vector<Query> queries;
    for (const auto& r : items("rays", "ray")) {
        const Vec3 from{r[0], r[1], r[2]}, to{r[3], r[4], r[5]};
        queries.push_back({from, (to - from).normalized(), Vec3::distance(from, to)});
    }
    if (queries.empty()) return state.SkipWithError("no rays");
    int64_t count = 0, hits = 0;
    double ns = 0;
    RayHit hit;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Query& q : queries) hits += physics.rayCast(q.origin, q.direction, hit, q.length) ? 1 : 0;
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        count += static_cast<int64_t>(queries.size());
        state.SetIterationTime(d * 1e-9);
    }
    const double perSecond = static_cast<double>(count) / (ns * 1e-9);
    state.counters["rays_per_second"] = perSecond;
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(count);
    reportRatio(state, perSecond, 124000, true);
}
BENCHMARK(rays)->Name("Peer/rays")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Mean time of one fixed-step frame of `world` over `frames` frames. [Unit: ns]
double meanFrame(World& world, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) fixedFrame(world);
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / frames;
}

void triggers(benchmark::State& state) {
    // Twin worlds: the same characters, one with the areas and one without.
    World world, bare;
    world.time().setFixedStep(kStep);
    bare.time().setFixedStep(kStep);
    PhysicsWorld physics(world), barePhysics(bare);
    addGround(world);
    addGround(bare);
    for (const auto& a : items("triggers", "area")) addBox(world, {a[0], a[1], a[2]}, 0, {2, 2, 2}, true);
    addCharacters(world, "triggers");
    addCharacters(bare, "triggers");
    fixedFrame(world);
    fixedFrame(bare);
    double withAreas = 0, without = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        const double a = meanFrame(world, 10);
        const double b = meanFrame(bare, 10);
        withAreas += a;
        without += b;
        ++rounds;
        state.SetIterationTime(a * 10 * 1e-9);
    }
    const double ms = withAreas / static_cast<double>(rounds) * 1e-6;
    const double areas = std::max(0.0, (withAreas - without) / static_cast<double>(rounds) * 1e-6);
    state.counters["ms_per_frame"] = ms;
    state.counters["areas_ms"] = areas;
    state.counters["frame_peer_ratio"] = 0.76 / ms;
    state.counters["peer"] = 0.31;
    state.counters["peer_ratio"] = areas > 0 ? 0.31 / areas : 0;
}
BENCHMARK(triggers)->Name("Peer/triggers")->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- navigation

NavGeometry floorGeometry() {
    NavGeometry g;
    for (const auto& o : items("nav", "obstacle")) g.addBox(Mat4::translation({o[0], o[1], o[2]}), {}, {o[3], o[4], o[5]});
    return g;
}

NavBuildSettings floorSettings() {
    NavBuildSettings s;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    s.agentRadius = 0.6f;
    s.agentHeight = 2;
    s.agentClimb = 0.9f;
    s.agentMaxSlope = 45;
    return s;
}

void pathQueries(benchmark::State& state) {
    const auto mesh = NavMesh::build(floorGeometry(), floorSettings());
    const auto& queries = items("nav", "query");
    if (queries.empty()) return state.SkipWithError("no queries");
    int64_t count = 0, corners = 0;
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto& q : queries) corners += static_cast<int64_t>(mesh->findPath({q[0], q[1], q[2]}, {q[3], q[4], q[5]}).size());
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        count += static_cast<int64_t>(queries.size());
        state.SetIterationTime(d * 1e-9);
    }
    const double perSecond = static_cast<double>(count) / (ns * 1e-9);
    state.counters["queries_per_second"] = perSecond;
    state.counters["corners_per_path"] = static_cast<double>(corners) / static_cast<double>(count);
    reportRatio(state, perSecond, 23400, true);
}
BENCHMARK(pathQueries)->Name("Peer/path_queries")->UseManualTime()->Unit(benchmark::kMicrosecond);

void navBuild(benchmark::State& state) {
    const NavGeometry geometry = floorGeometry();
    const NavBuildSettings settings = floorSettings();
    double ns = 0;
    int64_t builds = 0;
    int polygons = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto mesh = NavMesh::build(geometry, settings);
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        polygons = mesh->polygonCount();
        ns += d;
        ++builds;
        state.SetIterationTime(d * 1e-9);
    }
    const double ms = ns / static_cast<double>(builds) * 1e-6;
    state.counters["ms_per_build"] = ms;
    state.counters["polygons"] = polygons;
    reportRatio(state, ms, 40, false);
}
BENCHMARK(navBuild)->Name("Peer/nav_build")->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- scripts and scenes

// A per-frame script with a little state, like the peer's one-line process function.
class PeerSpinner : public Behaviour {
public:
    float angle = 0;
    float rate = 1;
    void onFrame() override { angle += rate * time().frameTime(); }
    static void describe(ClassBuilder<PeerSpinner>& c) {
        c.name("PeerSpinner").base<Behaviour>();
        c.field("angle", &PeerSpinner::angle).field("rate", &PeerSpinner::rate);
    }
};

void scriptStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    SceneObject* group = nullptr;
    for (int i = 0; i < count; ++i) {
        // Children of group roots, 100 per group, as in a scene with some hierarchy.
        if (i % 100 == 0) group = &world.createObject("Group");
        SceneObject& o = world.createObject("Spinner");
        o.transform().setParent(&group->transform());
        o.addComponent<PeerSpinner>();
    }
    world.step(1.0 / 60);
    double ns = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.step(1.0 / 60);
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        ++frames;
        state.SetIterationTime(d * 1e-9);
    }
    const double perObject = ns / static_cast<double>(frames) / count;
    state.counters["ns_per_object"] = perObject;
    reportRatio(state, perObject, count >= 100000 ? 252 : 88, false);
}
BENCHMARK(scriptStep)->Name("Peer/script_step")->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void sceneLoad(benchmark::State& state) {
    registerClass<PeerSpinner>();
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 10000; ++i)
        text += fmt::format(R"({}{{"name": "Spinner{}", "position": [{}, 0, {}], "components": [{{"type": "PeerSpinner", "fields": {{"rate": {}}}}}]}})",
                            i ? ",\n" : "", i, i % 100, i / 100, 0.5 + (i % 7) * 0.25);
    text += "]}";
    double ns = 0;
    int64_t loads = 0;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        const auto t0 = Clock::now();
        world->scenes().activateText(text, "scenes/PeerSpinners.json");
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        ++loads;
        state.SetIterationTime(d * 1e-9);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    const double ms = ns / static_cast<double>(loads) * 1e-6;
    state.counters["ms_per_load"] = ms;
    reportRatio(state, ms, 309, false);
}
BENCHMARK(sceneLoad)->Name("Peer/scene_load")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
