// Benchmarks of the render data against their budgets:
//   ScreenPointToRay/perspective    a screen point to a world ray through a perspective camera  (<= 50 ns)
//   ScreenPointToRay/orthographic   the same through an orthographic (GUI) camera               (<= 50 ns)
//
// Run: build/bin/render_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "core/SceneObject.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/Screen.h"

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

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
