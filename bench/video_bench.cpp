// Decoding our shipped ending movie (320 x 180, 48 frames): opening it (which decodes every frame
// once to count them), playing it forwards frame by frame, and a backward seek that starts over.
#include <benchmark/benchmark.h>

#include "video/VideoFile.h"

namespace {

const std::string kMovie = std::string(SHADEON_SOURCE_DIR) + "/assets/video/ending.mkv";

void BM_OpenMovie(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shadeon::VideoFile::open(kMovie));
}
BENCHMARK(BM_OpenMovie)->Unit(benchmark::kMillisecond);

// One frame of forward playback: what a player asks for at each new picture.
void BM_NextFrameForward(benchmark::State& state) {
    auto file = shadeon::VideoFile::open(kMovie);
    std::vector<std::uint8_t> rgba;
    int i = 0;
    for (auto _ : state) {
        file->frameRgba(i, rgba);
        i = (i + 1) % file->info().frameCount;  // the wrap is one backward seek in 48 frames
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextFrameForward)->Unit(benchmark::kMicrosecond);

// A frame the player already shows (the renderer asking again): served from the kept frames.
void BM_SameFrameAgain(benchmark::State& state) {
    auto file = shadeon::VideoFile::open(kMovie);
    std::vector<std::uint8_t> rgba;
    file->frameRgba(20, rgba);
    for (auto _ : state) {
        file->frameRgba(20, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_SameFrameAgain)->Unit(benchmark::kMicrosecond);

// The worst case: the last frame, then back to the middle, decoding from the start again.
void BM_BackwardSeekToMiddle(benchmark::State& state) {
    auto file = shadeon::VideoFile::open(kMovie);
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        state.PauseTiming();
        file->frameRgba(47, rgba);
        state.ResumeTiming();
        file->frameRgba(24, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_BackwardSeekToMiddle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
