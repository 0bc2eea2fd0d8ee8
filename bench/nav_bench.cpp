// Navigation: building a four-storey building's mesh through the scene-load path, path queries,
// and agents following paths. The mesh of the first chapter itself is measured in game_bench
// (Chapter/NavMeshBuild), which has every class the chapter's scene uses.
//   mesh build of the building: at most 200 ms
//   path queries: at least 50,000 per second
//   1,000 agents following paths: at most 2 ms per frame
//   a door opening or closing among 1,000 agents: at most 2 ms more in its frame
#include <benchmark/benchmark.h>

#include <cmath>

#include <fmt/format.h>

#include "core/ClassRegistry.h"
#include "core/Random.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/ScenePreparationStep.h"
#include "core/World.h"
#include "nav/Nav.h"
#include "nav/NavMesh.h"
#include "nav/detail/SceneGeometry.h"
#include "nav/detail/VelocitySampler.h"
#include "physics/Physics.h"

using namespace shadeon;

namespace {

// A basement and three floors of 40 x 20 m, 3 m apart: on each a corridor along x between two
// rows of rooms with doorways, outer walls, and a flight of stairs in a back corner room up to
// the next floor through an opening in its slab.
// With `doors`, every room doorway has a door leaf (a BenchDoorLeaf) hinged at its west jamb.
std::string buildingScene(int* boxCount = nullptr, bool doors = false) {
    std::vector<std::string> objects;
    auto box = [&](Vec3 c, Vec3 s) {
        objects.push_back(fmt::format(
            R"({{"name": "B{}", "position": [{}, {}, {}], "components": [{{"type": "BoxCollider", "fields": {{"size": [{}, {}, {}]}}}}]}})",
            objects.size(), c.x, c.y, c.z, s.x, s.y, s.z));
    };
    for (int storey = 0; storey < 4; ++storey) {
        const float y = -3.0f + 3.0f * static_cast<float>(storey);  // top of this storey's slab
        // Flights alternate between the two back corners, so none runs under the next.
        auto flightZ = [](int from) { return from % 2 == 0 ? -8.0f : 8.0f; };
        if (storey == 0) {
            box({0, y - 0.15f, 0}, {40, 0.3f, 20});
        } else {  // the slab, open over the flight from below (x 13 ... 18.5), with a landing
            const float z = flightZ(storey - 1);
            box({-3.5f, y - 0.15f, 0}, {33, 0.3f, 20});
            box({16.5f, y - 0.15f, -z / 4}, {7, 0.3f, 16});
            box({19.25f, y - 0.15f, z}, {1.5f, 0.3f, 4});
        }
        const float wallY = y + 1.35f;
        box({0, wallY, 10}, {40, 2.7f, 0.2f});
        box({0, wallY, -10}, {40, 2.7f, 0.2f});
        box({20, wallY, 0}, {0.2f, 2.7f, 20});
        box({-20, wallY, 0}, {0.2f, 2.7f, 20});
        // Corridor walls at z = +-1.5, in 3.8 m pieces with 1.2 m doorways (lintels above them).
        for (float side : {-1.5f, 1.5f})
            for (int i = 0; i < 7; ++i) {
                const float x0 = -20 + 5.0f * static_cast<float>(i);
                box({x0 + 1.9f, wallY, side}, {3.8f, 2.7f, 0.2f});
                box({x0 + 4.4f, y + 2.45f, side}, {1.2f, 0.5f, 0.2f});
                if (doors)
                    objects.push_back(fmt::format(
                        R"({{"name": "Leaf{}", "position": [{}, {}, {}], "components": [{{"type": "BoxCollider",
                            "fields": {{"size": [1.2, 2.2, 0.08], "center": [0.6, 1.1, 0]}}}}, {{"type": "BenchDoorLeaf"}}]}})",
                        objects.size(), x0 + 3.8f, y, side));
            }
        // Walls between rooms, every 5 m on both sides of the corridor.
        for (int i = 1; i < 7; ++i) {
            const float x = -20 + 5.0f * static_cast<float>(i);
            box({x, wallY, 5.75f}, {0.2f, 2.7f, 8.5f});
            box({x, wallY, -5.75f}, {0.2f, 2.7f, 8.5f});
        }
        if (storey < 3)  // ten 0.3 m steps, 0.5 m treads, along +x from x = 13.5 up to the landing
            for (int s = 0; s < 10; ++s) {
                const float top = y + 0.3f * static_cast<float>(s + 1);
                box({13.75f + 0.5f * static_cast<float>(s), (top + y) / 2, flightZ(storey)}, {0.5f, top - y, 3});
            }
    }
    if (boxCount) *boxCount = static_cast<int>(objects.size());
    std::string text = R"({"objects": [{"name": "Nav", "components": [{"type": "NavMeshSettings"}]})";
    for (const std::string& o : objects) text += ",\n" + o;
    return text + "]}";
}

// Stands in for the game's door scripts.
class BenchDoorLeaf final : public Component {
public:
    static void describe(ClassBuilder<BenchDoorLeaf>& c) { c.name("BenchDoorLeaf"); }
};

struct Classes {
    Classes() {
        registerPhysicsClasses();
        registerNavClasses();
        registerClass<BenchDoorLeaf>();
        registerDoorLeafClass(classInfoOf<BenchDoorLeaf>());
    }
};

std::shared_ptr<const SceneDescription> describe(const std::string& text, const std::string& file,
                                                 const std::string& root = ".") {
    static Classes classes;
    static World world;  // for its layer names
    PrefabFiles prefabs;
    return prepareSceneText(text, file, root, ClassRegistry::global(), world.layers(), prefabs);
}

// The nav module's share of a load, as the loading thread runs it.
void buildFrom(benchmark::State& state, const SceneDescription& d) {
    static Classes classes;
    detail::NavPreparation step;
    for (auto _ : state) {
        auto work = step.prepare(d);
        benchmark::DoNotOptimize(work);
    }
    const auto input = detail::readSceneNav(d, detail::ColliderDefaults::read());
    auto mesh = NavMesh::build(input.geometry, input.settings);
    state.counters["triangles"] = static_cast<double>(input.geometry.triangleCount());
    state.counters["polygons"] = mesh->polygonCount();
}

void BM_BuildBuilding(benchmark::State& state) {
    int boxes = 0;
    const std::string text = buildingScene(&boxes);
    auto d = describe(text, "scenes/Building.json");
    buildFrom(state, *d);
    state.counters["boxes"] = boxes;
}
BENCHMARK(BM_BuildBuilding)->Unit(benchmark::kMillisecond);

std::shared_ptr<NavMesh> buildingMesh() {
    auto d = describe(buildingScene(), "scenes/Building.json");
    const auto input = detail::readSceneNav(*d, detail::ColliderDefaults::read());
    return NavMesh::build(input.geometry, input.settings);
}

// Points on the mesh spread over every storey.
std::vector<Vec3> meshPoints(const NavMesh& mesh, int count, uint32_t seed) {
    Random random;
    random.setSeed(seed);
    std::vector<Vec3> points;
    while (static_cast<int>(points.size()) < count) {
        Vec3 p;
        const Vec3 probe{random.rangeFloat(-19.0f, 19.0f), -3.0f + 3.0f * static_cast<float>(random.rangeInt(0, 4)) + 0.5f,
                         random.rangeFloat(-9.5f, 9.5f)};
        if (mesh.nearestPoint(probe, p)) points.push_back(p);
    }
    return points;
}

void BM_PathQueries(benchmark::State& state) {
    auto mesh = buildingMesh();
    const auto points = meshPoints(*mesh, 1024, 7);
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const auto path = mesh->findPath(points[i % 1024], points[(i * 7 + 3) % 1024]);
        corners += path.size();
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
    state.counters["corners/path"] = static_cast<double>(corners) / static_cast<double>(std::max<std::size_t>(i, 1));
    // The storeys are joined: a path from the basement reaches the top floor.
    const auto up = mesh->findPath({-18, -3, -8}, {-18, 6, 8});
    state.counters["basement-to-top ends at y"] = up.empty() ? -100 : up.back().y;
}
BENCHMARK(BM_PathQueries);

// One agent's choice of velocity among the most neighbours and walls the crowd passes on (six
// and eight), with the crowd's pattern: the obstacles swept four at a time (0) or one by one (1).
void BM_VelocitySample(benchmark::State& state) {
    using detail::VelocitySampler;
    VelocitySampler::Params params;
    params.divs = 5;
    params.rings = 2;
    params.depth = 1;
    const auto sweep = state.range(0) == 0 ? VelocitySampler::Sweep::Vector : VelocitySampler::Sweep::Scalar;
    VelocitySampler sampler(params, sweep);
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 1.5f}, dvel[3] = {0.3f, 0, 2};
    float nvel[3];
    for (auto _ : state) {
        sampler.reset();
        for (int i = 0; i < VelocitySampler::kMaxCircles; ++i) {
            const float a = static_cast<float>(i);
            const float p[3] = {std::cos(a) * 1.5f, 0, std::sin(a) * 1.5f + 0.5f}, v[3] = {-0.4f, 0, 0.6f};
            sampler.addCircle(p, 0.4f, v, v);
        }
        for (int i = 0; i < VelocitySampler::kMaxSegments; ++i) {
            const float a = static_cast<float>(i) * 0.785f, b = a + 0.785f;
            const float p[3] = {std::cos(a) * 2.5f, 0, std::sin(a) * 2.5f}, q[3] = {std::cos(b) * 2.5f, 0, std::sin(b) * 2.5f};
            sampler.addSegment(p, q);
        }
        sampler.sample(pos, 0.4f, 3.5f, vel, dvel, nvel);
        benchmark::DoNotOptimize(nvel);
    }
}
BENCHMARK(BM_VelocitySample)->Arg(0)->Arg(1);

void BM_Agents(benchmark::State& state) {
    static Classes classes;
    const int count = static_cast<int>(state.range(0));
    World world;
    NavSystem nav(world);
    nav.setMesh(buildingMesh());
    const auto points = meshPoints(*nav.mesh(), 4096, 11);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Agent");
        o.transform().setPosition(points[static_cast<std::size_t>(i) % points.size()]);
        NavAgent& a = o.addComponent<NavAgent>();
        a.setDestination(points[(static_cast<std::size_t>(i) * 13 + 5) % points.size()]);
        agents.push_back(&a);
    }
    for (int f = 0; f < 120; ++f) world.step(1.0 / 60);  // let the first searches finish
    // Frames each agent has stood still while it still had a path: one that stands for five
    // seconds short of its destination is stuck and would never arrive.
    std::vector<int> still(agents.size(), 0);
    std::size_t next = 0, moving = 0, frames = 0, stuck = 0;
    for (auto _ : state) {
        world.step(1.0 / 60);
        state.PauseTiming();
        for (std::size_t k = 0; k < agents.size(); ++k) {
            NavAgent* a = agents[k];
            const bool halted = a->velocity().lengthSquared() <= 0.01f;
            moving += !halted;
            still[k] = halted && a->hasPath() ? still[k] + 1 : 0;
            if (still[k] == 300) ++stuck;
            if (!a->hasPath()) a->setDestination(points[next++ % points.size()]);
        }
        ++frames;
        state.ResumeTiming();
    }
    state.counters["moving"] = static_cast<double>(moving) / static_cast<double>(std::max<std::size_t>(frames, 1));
    state.counters["arrivals"] = static_cast<double>(next);
    state.counters["stuck"] = static_cast<double>(stuck);
}
BENCHMARK(BM_Agents)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A frame of the building with a door in every room doorway (56) and agents walking between
// random points, with (range 1 = 1) or without one door swinging wide open or shut in it: the
// doorway's polygons change flags and every agent looks for its path again.
void BM_DoorToggle(benchmark::State& state) {
    static Classes classes;
    const int count = static_cast<int>(state.range(0));
    const bool toggle = state.range(1) != 0;
    World world;
    PhysicsWorld physics(world);
    NavSystem nav(world);
    world.scenes().activateText(buildingScene(nullptr, true), "scenes/DoorBuilding.json");
    const auto points = meshPoints(*nav.mesh(), 4096, 11);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Agent");
        o.transform().setPosition(points[static_cast<std::size_t>(i) % points.size()]);
        NavAgent& a = o.addComponent<NavAgent>();
        a.setDestination(points[(static_cast<std::size_t>(i) * 13 + 5) % points.size()]);
        agents.push_back(&a);
    }
    std::vector<SceneObject*> leaves;
    world.forEachObject([&](SceneObject& o) {
        if (o.getComponent<BenchDoorLeaf>()) leaves.push_back(&o);
        return true;
    });
    for (int f = 0; f < 120; ++f) world.step(1.0 / 60);
    std::size_t next = 0, door = 0, toggles = 0;
    for (auto _ : state) {
        if (toggle) {
            SceneObject& leaf = *leaves[door++ % leaves.size()];
            const bool shut = leaf.transform().euler().y < 1;
            leaf.transform().setEuler({0, shut ? 90.0f : 0.0f, 0});
        }
        world.step(1.0 / 60);
        state.PauseTiming();
        for (NavAgent* a : agents)
            if (!a->hasPath()) a->setDestination(points[next++ % points.size()]);
        state.ResumeTiming();
    }
    for (int d = 0; d < nav.doorwayCount(); ++d) toggles += nav.doorwayFollowsLeaf(d);
    state.counters["doorways"] = nav.doorwayCount();
    state.counters["tied"] = static_cast<double>(toggles);
}
BENCHMARK(BM_DoorToggle)
    ->Args({0, 0})->Args({0, 1})->Args({100, 0})->Args({100, 1})->Args({1000, 0})->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
