// Benchmarks of the engine core: the frame loop, resuming routines, loading a scene file,
// copying a prefab template and destroying objects. Every benchmark times only the work it
// names (manual timing around that call) and reports items per second and a counter with the
// cost of one item, e.g. "ns_per_behaviour", so the figure can be read against its budget.
//
// Run: build/bin/core_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "math/Vec3.h"

namespace shadeon::bench {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// ---- component classes used by the benchmarks

// Trivial per-frame work: the frame list calls it once per frame.
class BenchTick : public Behaviour {
public:
    int n = 0;
    void onFrame() override { ++n; }
    static void describe(ClassBuilder<BenchTick>& c) {
        c.name("BenchTick");
        c.base<Behaviour>();
        c.field("n", &BenchTick::n);
    }
};

// Overrides no step, so it is on no step list; owns the routines of the resume benchmark.
class BenchIdle : public Behaviour {
public:
    int resumes = 0;
    static void describe(ClassBuilder<BenchIdle>& c) {
        c.name("BenchIdle");
        c.base<Behaviour>();
        c.field("resumes", &BenchIdle::resumes);
    }
};

// Three small data components for the generated scene: a float, an int, a string and a vector each.
class BenchMover : public Behaviour {
public:
    float speed = 0;
    int steps = 0;
    std::string label;
    Vec3 offset;
    static void describe(ClassBuilder<BenchMover>& c) {
        c.name("BenchMover");
        c.base<Behaviour>();
        c.field("speed", &BenchMover::speed);
        c.field("steps", &BenchMover::steps);
        c.field("label", &BenchMover::label);
        c.field("offset", &BenchMover::offset);
    }
};

class BenchHealth : public Behaviour {
public:
    float amount = 0;
    int lives = 0;
    std::string faction;
    Vec3 spawn;
    static void describe(ClassBuilder<BenchHealth>& c) {
        c.name("BenchHealth");
        c.base<Behaviour>();
        c.field("amount", &BenchHealth::amount);
        c.field("lives", &BenchHealth::lives);
        c.field("faction", &BenchHealth::faction);
        c.field("spawn", &BenchHealth::spawn);
    }
};

class BenchSign : public Behaviour {
public:
    float size = 0;
    int priority = 0;
    std::string text;
    Vec3 anchor;
    static void describe(ClassBuilder<BenchSign>& c) {
        c.name("BenchSign");
        c.base<Behaviour>();
        c.field("size", &BenchSign::size);
        c.field("priority", &BenchSign::priority);
        c.field("text", &BenchSign::text);
        c.field("anchor", &BenchSign::anchor);
    }
};

// Prefab components: plain data on every object, a reference to another object of the prefab
// on some, so copying has references to re-target.
class BenchInfo : public Behaviour {
public:
    int id = 0;
    float weight = 0;
    std::string label;
    Vec3 offset;
    static void describe(ClassBuilder<BenchInfo>& c) {
        c.name("BenchInfo");
        c.base<Behaviour>();
        c.field("id", &BenchInfo::id);
        c.field("weight", &BenchInfo::weight);
        c.field("label", &BenchInfo::label);
        c.field("offset", &BenchInfo::offset);
    }
};

class BenchLink : public Behaviour {
public:
    Ref<SceneObject> target;
    float strength = 0;
    static void describe(ClassBuilder<BenchLink>& c) {
        c.name("BenchLink");
        c.base<Behaviour>();
        c.field("target", &BenchLink::target);
        c.field("strength", &BenchLink::strength);
    }
};

void registerBenchClasses() {
    registerClass<BenchTick>();
    registerClass<BenchIdle>();
    registerClass<BenchMover>();
    registerClass<BenchHealth>();
    registerClass<BenchSign>();
    registerClass<BenchInfo>();
    registerClass<BenchLink>();
}

// Waits for the next frame forever, counting its resumes.
Routine countFrames(int& resumes) {
    for (;;) {
        ++resumes;
        co_await nextFrame();
    }
}

// ---- timing

using Clock = std::chrono::steady_clock;

// Accumulates the timed regions of a manually timed benchmark.
class Stopwatch {
public:
    void start() { begin_ = Clock::now(); }
    // Ends a timed region and hands its length to the benchmark as this iteration's time.
    void stop(benchmark::State& state) {
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin_).count();
        totalNs_ += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    double totalNs() const { return totalNs_; }

private:
    Clock::time_point begin_;
    double totalNs_ = 0;
};

// Sets the items-per-second figure and `counter` = nanoseconds per item (scaled by `unit`,
// e.g. 1e-6 for milliseconds).
void reportPerItem(benchmark::State& state, const Stopwatch& watch, double itemsPerIteration, const char* counter,
                   double unit = 1.0) {
    const double iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(itemsPerIteration * iterations));
    if (iterations > 0) state.counters[counter] = watch.totalNs() / (iterations * itemsPerIteration) * unit;
}

// ---- generated content

// A temporary content root holding the generated scene and prefab files; written once.
const std::filesystem::path& contentRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shadeon_core_bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "scenes" / "prefabs");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("shadeon_core_bench-" + std::to_string(getpid())), ec);
        });
        return dir;
    }();
    return root;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

constexpr int kSceneGroups = 1000;      // scene roots
constexpr int kSceneGroupChildren = 9;  // children per root
constexpr int kSceneObjects = kSceneGroups * (1 + kSceneGroupChildren);
constexpr int kSceneComponentsPerObject = 3;

void writeSceneObject(std::ostringstream& s, const std::string& name, int index, bool withChildren) {
    const float x = static_cast<float>(index % 100), z = static_cast<float>(index / 100);
    s << R"({"name":")" << name << R"(","position":[)" << x << ",0," << z << "],\"components\":["
      << R"({"type":"BenchMover","fields":{"speed":)" << 1.5f + static_cast<float>(index % 7) << R"(,"steps":)"
      << index % 13 << R"(,"label":"mover )" << index << R"(","offset":[0.5,1,)" << index % 5 << "]}},"
      << R"({"type":"BenchHealth","fields":{"amount":)" << 100.0f - static_cast<float>(index % 50)
      << R"(,"lives":3,"faction":"team)" << index % 4 << R"(","spawn":[)" << x << ",2," << z << "]}},"
      << R"({"type":"BenchSign","fields":{"size":0.25,"priority":)" << index % 3 << R"(,"text":"sign number )" << index
      << R"(","anchor":[0,)" << index % 9 << ",1]}}]";
    if (withChildren) {
        s << ",\"children\":[";
        for (int c = 0; c < kSceneGroupChildren; ++c) {
            if (c) s << ',';
            writeSceneObject(s, "Item" + std::to_string(c), index * 10 + c + 1, false);
        }
        s << ']';
    }
    s << '}';
}

// "scenes/BenchCity.json": 1,000 roots with 9 children each, 3 components per object.
const char* benchScene() {
    static const char* name = [] {
        std::ostringstream s;
        s << "{\"objects\":[\n";
        for (int g = 0; g < kSceneGroups; ++g) {
            if (g) s << ",\n";
            writeSceneObject(s, "Group" + std::to_string(g), g, true);
        }
        s << "\n]}\n";
        writeFile(contentRoot() / "scenes" / "BenchCity.json", s.str());
        return "BenchCity";
    }();
    return name;
}

constexpr int kFlatObjects = 20000;

// "scenes/BenchFlat.json": 20,000 scene roots without children, one BenchSign each. Long lists
// of objects at one level are what a parser that is slow on long lists would show.
const char* benchFlatScene() {
    static const char* name = [] {
        std::ostringstream s;
        s << "{\"objects\":[\n";
        for (int i = 0; i < kFlatObjects; ++i) {
            if (i) s << ",\n";
            s << R"({"name":"Post)" << i << R"(","position":[)" << i % 200 << ",0," << i / 200
              << R"(],"components":[{"type":"BenchSign","fields":{"size":1,"priority":)" << i % 3
              << R"(,"text":"post )" << i << R"(","anchor":[0,1,0]}}]})";
        }
        s << "\n]}\n";
        writeFile(contentRoot() / "scenes" / "BenchFlat.json", s.str());
        return "BenchFlat";
    }();
    return name;
}

constexpr int kRigChildren = 9;  // under the root
constexpr int kRigLeaves = 10;   // under each child
constexpr int kRigObjects = 1 + kRigChildren * (1 + kRigLeaves);
static_assert(kRigObjects == 100);

// Components of one prefab object: BenchInfo always, BenchLink (a reference given as a path
// relative to the prefab root) when `link` is not empty.
std::string rigComponents(int id, const std::string& link) {
    std::ostringstream s;
    s << R"("components":[{"type":"BenchInfo","fields":{"id":)" << id << R"(,"weight":)"
      << 0.5f * static_cast<float>(id) << R"(,"label":"part )" << id << R"(","offset":[)" << id % 3 << ",1," << id % 7
      << "]}}";
    if (!link.empty())
        s << R"(,{"type":"BenchLink","fields":{"target":")" << link << R"(","strength":)" << id % 11 << "}}";
    s << ']';
    return s.str();
}

// "scenes/prefabs/BenchRig.json": a root, 9 children and 10 leaves under each (100 objects);
// the root, every child and every second leaf hold a reference to another object of the prefab.
const char* benchPrefab() {
    static const char* name = [] {
        std::ostringstream s;
        int id = 0;
        s << R"({"name":"Rig",)" << rigComponents(id++, "Child3/Leaf7") << R"(,"children":[)";
        for (int c = 0; c < kRigChildren; ++c) {
            if (c) s << ',';
            s << R"({"name":"Child)" << c << R"(","position":[)" << c << ",0,0]," << rigComponents(id++, ".")
              << R"(,"children":[)";
            for (int l = 0; l < kRigLeaves; ++l) {
                if (l) s << ',';
                const std::string link =
                    l % 2 == 0 ? "Child" + std::to_string((c + 1) % kRigChildren) + "/Leaf" + std::to_string(l) : "";
                s << R"({"name":"Leaf)" << l << R"(",)" << rigComponents(id++, link) << '}';
            }
            s << "]}";
        }
        s << "]}\n";
        writeFile(contentRoot() / "scenes" / "prefabs" / "BenchRig.json", s.str());
        return "BenchRig";
    }();
    return name;
}

std::string lastLogLine(World& world) {
    return world.log().entries().empty() ? std::string("no log entry") : world.log().entries().back().text;
}

// Objects of the frame and routine benchmarks are children of group roots, 100 per group, as in
// a scene with some hierarchy. (Thousands of scene roots would make the untimed teardown slow:
// see Destroy/objects.)
constexpr int kGroupSize = 100;

class GroupedObjects {
public:
    explicit GroupedObjects(World& world) : world_(world) {}
    // A new object under the current group root; every kGroupSize objects start a new group.
    SceneObject& next() {
        if (made_ % kGroupSize == 0) group_ = &world_.createObject("Group" + std::to_string(made_ / kGroupSize));
        return world_.createObject("Object" + std::to_string(made_++), &group_->transform());
    }

private:
    World& world_;
    SceneObject* group_ = nullptr;
    int made_ = 0;
};

// ---- 1. frame loop

// One frame of `count` objects with one BenchTick each (one object per behaviour; the group
// roots hold none). The first frame (start steps) runs before timing; every timed frame calls
// onFrame once per behaviour.
void frameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<BenchTick*> ticks;
    ticks.reserve(static_cast<std::size_t>(count));
    GroupedObjects objects(world);
    for (int i = 0; i < count; ++i) ticks.push_back(&objects.next().addComponent<BenchTick>());
    world.step(kFrameSeconds);

    Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        world.step(kFrameSeconds);
        watch.stop(state);
    }
    const int64_t expected = state.iterations() + 1;
    if (ticks.front()->n != expected || ticks.back()->n != expected)
        state.SkipWithError("onFrame did not run every frame");
    reportPerItem(state, watch, count, "ns_per_behaviour");
}
BENCHMARK(frameLoop)
    ->Name("FrameLoop/behaviours")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- 2. routine resumes

struct RoutineWorld {
    World world;
    std::vector<BenchIdle*> owners;
};

// `count` objects with one BenchIdle each (on no step list); with `routines` each starts one
// routine waiting on nextFrame. The first frame runs before use.
void fillRoutineWorld(RoutineWorld& w, int count, bool routines) {
    w.owners.reserve(static_cast<std::size_t>(count));
    GroupedObjects objects(w.world);
    for (int i = 0; i < count; ++i) {
        BenchIdle& b = objects.next().addComponent<BenchIdle>();
        if (routines) b.startRoutine(countFrames(b.resumes));
        w.owners.push_back(&b);
    }
    w.world.step(kFrameSeconds);
}

// Mean time of one frame of `world`. [Unit: ns]
double meanFrameNs(World& world, int frames) {
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < frames; ++i) world.step(kFrameSeconds);
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / frames;
}

// A frame in which `count` routines each resume once from nextFrame. "ns_per_resume" has the
// cost of the same frame without routines (measured on a twin world before timing) taken off;
// "ns_per_resume_gross" is the whole frame divided by the count.
void routineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double emptyFrameNs = 0;
    {
        RoutineWorld twin;
        fillRoutineWorld(twin, count, false);
        meanFrameNs(twin.world, 50);
        emptyFrameNs = meanFrameNs(twin.world, 500);
    }
    RoutineWorld w;
    fillRoutineWorld(w, count, true);

    Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        w.world.step(kFrameSeconds);
        watch.stop(state);
    }
    // The first step ran at the start, one more in the warm-up frame, then one per timed frame.
    const int64_t expected = state.iterations() + 2;
    if (w.owners.front()->resumes != expected || w.owners.back()->resumes != expected)
        state.SkipWithError("routines did not resume once per frame");
    reportPerItem(state, watch, count, "ns_per_resume_gross");
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0) {
        state.counters["ns_per_resume"] = (watch.totalNs() / iterations - emptyFrameNs) / count;
        state.counters["empty_frame_us"] = emptyFrameNs * 1e-3;
    }
}
BENCHMARK(routineResume)
    ->Name("RoutineResume/routines")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- 3. scene load

// loadSceneNow of the generated 10,000-object scene into a fresh world: reading and parsing
// the file, building the objects with their field values, then activating them (create and
// enable steps). Creating the world before and destroying it after are not timed, so no
// unload is included.
// Times loadSceneNow of `scene` into a fresh world per iteration; a load that fails or builds
// other than `objects` objects ends the benchmark with an error.
void timeFreshLoads(benchmark::State& state, const std::string& scene, int objects, Stopwatch& watch) {
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        world->scenes().setContentRoot(contentRoot().string());
        watch.start();
        const bool loaded = world->scenes().loadSceneNow(scene);
        watch.stop(state);
        if (!loaded || world->objectCount() != static_cast<std::size_t>(objects)) {
            state.SkipWithError(("scene load failed: " + lastLogLine(*world)).c_str());
            break;
        }
        // Untimed: one frame runs the start steps, so the teardown below takes the ordinary path
        // (see Destroy/objects for the cost of ending objects that have not started).
        world->step(kFrameSeconds);
        world.reset();
    }
}

void sceneLoad(benchmark::State& state) {
    Stopwatch watch;
    timeFreshLoads(state, benchScene(), kSceneObjects, watch);
    reportPerItem(state, watch, 1, "ms_per_load", 1e-6);
    state.counters["objects"] = kSceneObjects;
    state.counters["components"] = kSceneObjects * kSceneComponentsPerObject;
}
BENCHMARK(sceneLoad)->Name("SceneLoad/fresh_world")->UseManualTime()->Unit(benchmark::kMillisecond);

// loadSceneNow of the 20,000-root scene into a fresh world, timed as above. The cost per
// object should match the grouped scene's: nothing in reading or building grows faster than
// the length of a list.
void flatSceneLoad(benchmark::State& state) {
    Stopwatch watch;
    timeFreshLoads(state, benchFlatScene(), kFlatObjects, watch);
    reportPerItem(state, watch, 1, "ms_per_load", 1e-6);
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0) state.counters["ns_per_object"] = watch.totalNs() / (iterations * kFlatObjects);
    state.counters["objects"] = kFlatObjects;
}
BENCHMARK(flatSceneLoad)->Name("SceneLoad/20000_roots")->UseManualTime()->Unit(benchmark::kMillisecond);

// The same load into a world that already shows the scene and has run a frame of it, so the
// timed call also ends the previous scene's 10,000 objects (disable and destroy steps).
void sceneReload(benchmark::State& state) {
    const std::string scene = benchScene();
    World world;
    world.scenes().setContentRoot(contentRoot().string());
    if (!world.scenes().loadSceneNow(scene)) {
        state.SkipWithError(("scene load failed: " + lastLogLine(world)).c_str());
        return;
    }
    world.step(kFrameSeconds);
    Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        const bool loaded = world.scenes().loadSceneNow(scene);
        watch.stop(state);
        if (!loaded || world.objectCount() != static_cast<std::size_t>(kSceneObjects)) {
            state.SkipWithError(("scene reload failed: " + lastLogLine(world)).c_str());
            break;
        }
        world.step(kFrameSeconds);  // the new scene's start steps, untimed
    }
    reportPerItem(state, watch, 1, "ms_per_load", 1e-6);
}
BENCHMARK(sceneReload)->Name("SceneLoad/replacing_scene")->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- 4. instantiate

constexpr int kCopies = 1000;

// 1,000 world.instantiate calls of the 100-object BenchRig template (155 script components,
// 55 of them with a reference re-targeted into the copy). Each copy is created and enabled at
// once, so those steps are included. Afterwards, untimed, a frame runs (start steps) and the
// copies are destroyed.
void instantiateTemplate(benchmark::State& state) {
    const std::string prefab = benchPrefab();
    World world;
    world.scenes().setContentRoot(contentRoot().string());
    SceneObject* templ = world.scenes().prefabTemplate(prefab);
    if (!templ) {
        state.SkipWithError(("prefab load failed: " + lastLogLine(world)).c_str());
        return;
    }
    std::vector<SceneObject*> copies;
    copies.reserve(kCopies);
    Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        for (int i = 0; i < kCopies; ++i) copies.push_back(&world.instantiate(*templ));
        watch.stop(state);

        // The root's reference must point into its own copy, not at the template.
        SceneObject& first = *copies.front();
        const Transform* leaf = first.transform().find("Child3/Leaf7");
        const BenchLink* link = first.getComponent<BenchLink>();
        if (!leaf || !link || link->target.get() != &leaf->object()) {
            state.SkipWithError("references were not re-targeted into the copy");
            break;
        }
        world.step(kFrameSeconds);
        for (SceneObject* c : copies) world.destroyNow(*c);
        copies.clear();
    }
    reportPerItem(state, watch, kCopies, "us_per_copy", 1e-3);
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0) {
        state.counters["ms_per_1000"] = watch.totalNs() / iterations * 1e-6;
        state.counters["ns_per_object"] = watch.totalNs() / (iterations * kCopies * kRigObjects);
    }
}
BENCHMARK(instantiateTemplate)
    ->Name("Instantiate/100_object_template_x1000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- 5. destroying objects

// destroyNow of `count` objects with one BenchTick each. With started:1 the objects ran their
// first frame before; with started:0 they are ended in the frame that created them, before
// their start step (a scene unloaded, or copies discarded, right after they were made).
void destroyObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool started = state.range(1) != 0;
    World world;
    std::vector<SceneObject*> objects;
    objects.reserve(static_cast<std::size_t>(count));
    Stopwatch watch;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            objects.push_back(&world.createObject("Doomed").addComponent<BenchTick>().object());
        if (started) world.step(kFrameSeconds);
        watch.start();
        for (SceneObject* o : objects) world.destroyNow(*o);
        watch.stop(state);
        objects.clear();
        if (!started) world.step(kFrameSeconds);  // drops the emptied start queue, untimed
    }
    if (world.objectCount() != 0) state.SkipWithError("objects were left behind");
    reportPerItem(state, watch, count, "ns_per_object");
}
BENCHMARK(destroyObjects)
    ->Name("Destroy/objects")
    ->ArgNames({"count", "started"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

int main(int argc, char** argv) {
    shadeon::bench::registerBenchClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
