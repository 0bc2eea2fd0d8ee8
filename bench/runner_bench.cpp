// Benchmarks of the trace runner's own work against their budgets:
//   Runner/Probes/4_in_the_first_chapter   one frame's report of four probes in the first chapter
//                                          (the player's motor.grounded, its whole motor record,
//                                          a ghost's animator values and its agent's destination):
//                                          finding each object by name among the chapter's and
//                                          writing its value as JSON                 (<= 100 us)
//
// Run: build/bin/runner_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "Probe.h"
#include "StandardWorld.h"
#include "core/SceneManager.h"
#include "core/StaticState.h"
#include "core/World.h"

namespace shadeon::bench {
namespace {

void chapterProbes(benchmark::State& state) {
    resetStaticState();
    app::StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    app::StandardWorld standard(std::move(settings));
    World& world = standard.world();
    if (!world.scenes().loadSceneNow("LowGame_0")) {
        state.SkipWithError("LowGame_0 did not load");
        return;
    }
    world.step(1.0 / 60.0);
    std::vector<app::Probe> probes;
    for (const char* text : {"Player:KONGZHI.M_Agent_Regular.motor.grounded", "Player:KONGZHI.M_Agent_Regular.motor",
                             "GhostA:Animator.values", "GhostA:NavAgent.destination"}) {
        probes.emplace_back(text);
        if (std::string problem; !probes.back().bind(world, problem)) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    std::size_t bytes = 0;
    const app::Probe::Emit emit = [&](const std::string&, const std::string& json, const std::string&) {
        bytes += json.size();
    };
    for (auto _ : state)
        for (app::Probe& p : probes) p.report(world, emit);
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes per frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    resetStaticState();
}
BENCHMARK(chapterProbes)->Name("Runner/Probes/4_in_the_first_chapter")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
