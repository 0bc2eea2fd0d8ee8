// Benchmarks of the renderer against their budgets:
//   ScreenPointToRay/perspective    a screen point to a world ray through a perspective camera  (<= 50 ns)
//   ScreenPointToRay/orthographic   the same through an orthographic (GUI) camera               (<= 50 ns)
//   Chapter/DrawFrame               the first chapter's busiest view at 1280 x 720, drawn and finished on
//                                   the machine's GL (Mesa's software rasteriser here)          (<= 16.7 ms)
//                                   counters: draw calls per frame (<= 150), objects drawn, lights
//   Chapter/RendererCpu             the renderer's own CPU time per frame of that view: gathering, culling,
//                                   sorting, batching and issuing the calls, without waiting for the
//                                   rasteriser                                                  (<= 1 ms)
//
// Run: build/bin/render_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "GameClasses.h"
#include "audio/Audio.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/InputConfig.h"
#include "input/InputSystem.h"
#include "nav/NavSystem.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/Render.h"
#include "render/Screen.h"
#include "render/WorldRenderer.h"

namespace shadeon::bench {
namespace {

void screenPointToRay(benchmark::State& state) {
    World world;
    Screen screen(1920, 1080);
    world.provide<Screen>(&screen);
    SceneObject& o = world.createObject("Camera");
    o.transform().setPosition({3, 2, -5});
    o.transform().setEuler({10, 30, 0});
    Camera& cam = o.addComponent<Camera>();
    cam.orthographic = state.range(0) != 0;
    float x = 0, y = 0;
    for (auto _ : state) {
        const Ray r = cam.screenPointToRay({x, y, 0});
        benchmark::DoNotOptimize(r);
        x = x > 1900 ? 0 : x + 13.7f;
        y = y > 1060 ? 0 : y + 7.3f;
    }
    world.provide<Screen>(nullptr);
}
BENCHMARK(screenPointToRay)->Name("ScreenPointToRay/perspective")->Arg(0)->Unit(benchmark::kNanosecond);
BENCHMARK(screenPointToRay)->Name("ScreenPointToRay/orthographic")->Arg(1)->Unit(benchmark::kNanosecond);

// The first chapter loaded as the runner loads it, with the player's camera moved to the view
// that draws the most objects among a set of candidates (the corridors and stairwell of each
// storey, looking along them).
int kWidth = 1280, kHeight = 720;

class Chapter {
public:
    bool ready = false;
    std::string error;
    std::unique_ptr<Display> display;
    std::unique_ptr<WorldRenderer> renderer;
    World world;
    std::string viewName;

    Chapter() {
        resetStaticState();
        game::registerGameClasses();
        registerPhysicsClasses();
        registerRenderClasses();
        world.layers().loadFile(std::string(SHADEON_SOURCE_DIR) + "/config/layers.json");
        screen_.setSize(kWidth, kHeight);
        world.provide<Screen>(&screen_);
        input_ = std::make_unique<InputSystem>(world, InputConfig::load(std::string(SHADEON_SOURCE_DIR) + "/config/input.json"));
        physics_ = std::make_unique<PhysicsWorld>(world);
        audio_ = std::make_unique<AudioSystem>(world);
        nav_ = std::make_unique<NavSystem>(world);
        world.scenes().setContentRoot(SHADEON_SOURCE_DIR);
        world.scenes().setStepLocked(true);
        if (!world.scenes().loadSceneNow("LowGame_0")) {
            error = "LowGame_0 did not load";
            return;
        }
        world.step(1.0 / 60.0);
        display = Display::openHeadless(kWidth, kHeight, GraphicsApi::Desktop, error);
        if (!display) return;
        renderer = std::make_unique<WorldRenderer>(*display);
        // The player carries the camera and the hand light; its camera looks level.
        SceneObject* player = world.find("Player");
        SceneObject* cam = world.find("Player/Camera");
        if (!player || !cam) {
            error = "no Player/Camera";
            return;
        }
        cam->transform().setLocalEuler({0, 0, 0});
        auto place = [&](Vec3 eye, float yaw) {
            player->transform().setPosition(eye - cam->transform().localPosition());
            player->transform().setEuler({0, yaw, 0});
        };
        struct Candidate {
            const char* name;
            Vec3 position;
            float yaw;
        };
        const Candidate candidates[] = {
            {"basement corridor, east", {1, 1.6f, 2}, 90},   {"basement corridor, west", {59, 1.6f, 2}, 270},
            {"first floor, east", {1, 5.6f, 2}, 90},          {"first floor, west", {59, 5.6f, 2}, 270},
            {"laboratory floor, east", {1, 9.6f, 2}, 90},     {"office floor, east", {1, 13.6f, 2}, 90},
            {"stairwell, up", {49, 1.6f, 5}, 90},             {"stairwell from the landing", {59, 5.6f, 9}, 250},
        };
        int most = -1;
        Candidate best = candidates[0];
        for (const Candidate& c : candidates) {
            place(c.position, c.yaw);
            renderer->draw(world);
            display->finish();
            if (renderer->stats().objectsDrawn > most) {
                most = renderer->stats().objectsDrawn;
                best = c;
            }
        }
        place(best.position, best.yaw);
        viewName = best.name;
        ready = true;
    }
    ~Chapter() {
        renderer.reset();
        display.reset();
        world.provide<Screen>(nullptr);
        resetStaticState();
    }

private:
    Screen screen_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<NavSystem> nav_;
};

void report(benchmark::State& state, Chapter& c) {
    const FrameStats& s = c.renderer->stats();
    state.counters["draw calls"] = s.drawCalls;
    state.counters["objects drawn"] = s.objectsDrawn;
    state.counters["objects culled"] = s.objectsCulled;
    state.counters["lights"] = s.lights;
    state.counters["shadow"] = s.shadow ? 1 : 0;
    state.SetLabel(c.viewName + "; " + c.display->describe());
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void chapterDrawFrame(benchmark::State& state) {
    Chapter c;
    if (!c.ready) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    if (state.range(0) == 1) {
        RenderQuality q;
        q.shadowCascades = 0;
        c.renderer->setQuality(q);
    }
    // CPU time of every thread of the process, the rasteriser's included: less sensitive to a
    // busy machine than the wall-clock time.
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        c.renderer->draw(c.world);
        c.display->finish();
    }
    state.counters["all threads CPU ms/frame"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    report(state, c);
}
BENCHMARK(chapterDrawFrame)->Name("Chapter/DrawFrame")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(chapterDrawFrame)->Name("Chapter/DrawFrame/noShadow")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void chapterRendererCpu(benchmark::State& state) {
    Chapter c;
    if (!c.ready) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    for (auto _ : state) {
        c.renderer->draw(c.world);
        state.PauseTiming();
        c.display->finish();
        state.ResumeTiming();
    }
    report(state, c);
}
BENCHMARK(chapterRendererCpu)->Name("Chapter/RendererCpu")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
