// Benchmarks of input replay against their budgets:
//   Input/Replay/97000_lines_5000_frames   replaying a long input script (a key press and release
//                                          on every 20th of 5,000 frames, mouse moves between),
//                                          every frame polled once                    (<= 20 ms)
//
// Run: build/bin/input_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <string>

#include "input/RawInput.h"
#include "input/ScriptedInputBackend.h"

namespace shadeon::bench {
namespace {

std::string longScript(int lines, int frames) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const int frame = static_cast<int>(static_cast<long long>(i) * frames / lines);
        if (i % 40 == 0) text += std::to_string(frame) + " key space down\n";
        else if (i % 40 == 20) text += std::to_string(frame) + " key space up\n";
        else text += std::to_string(frame) + " mousemove 1 0\n";
    }
    return text;
}

void replay(benchmark::State& state) {
    const int lines = 97000;
    const int frames = 5000;
    const InputScript script = InputScript::parse(longScript(lines, frames), "long.input");
    for (auto _ : state) {
        ScriptedInputBackend backend(script);
        RawInput input;
        for (int f = 0; f < frames; ++f) backend.poll(f, f / 60.0, input);
        benchmark::DoNotOptimize(input);
        if (!backend.finished()) state.SkipWithError("the script did not finish");
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(replay)->Name("Input/Replay/97000_lines_5000_frames")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
