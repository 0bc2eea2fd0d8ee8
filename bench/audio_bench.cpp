// Benchmarks of the audio module against their budgets:
//   AudioFrame/1000             one frame advancing 1,000 playing sources with a one-shot each (<= 100 us)
//   WavDecode/1s_stereo_16bit   decoding a 1 s 44.1 kHz stereo 16-bit WAV file                 (<= 2 ms)
//
// Run: build/bin/audio_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::bench {
namespace {

void AudioFrame(benchmark::State& state) {
    World world;
    AudioSystem audio(world);
    const AudioClipPtr loop = makeSilentClip("hum", 2);
    const AudioClipPtr shot = makeSilentClip("shot", 1e9);  // never ends during the run
    for (int i = 0; i < state.range(0); ++i) {
        AudioSource& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.setClip(loop);
        s.setLoop(true);
        s.play();
        s.playOverlapping(shot);
    }
    for (auto _ : state) world.step(1.0 / 60.0);
    state.counters["sources"] = static_cast<double>(audio.activeSourceCount());
}
BENCHMARK(AudioFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WavDecode(benchmark::State& state) {
    const std::uint32_t frames = 44100, channels = 2, bytes = frames * channels * 2;
    std::string wav = "RIFF";
    put32(wav, 36 + bytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    wav += std::string("\x01\x00\x02\x00", 4);
    put32(wav, 44100);
    put32(wav, 44100 * 4);
    wav += std::string("\x04\x00\x10\x00", 4);
    wav += "data";
    put32(wav, bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) wav += static_cast<char>(i * 31);
    const auto path = std::filesystem::temp_directory_path() / "shadeon_audio_bench.wav";
    std::ofstream(path, std::ios::binary) << wav;
    for (auto _ : state) benchmark::DoNotOptimize(AudioClipLoader::loadFile(path.string(), "bench"));
    std::filesystem::remove(path);
}
BENCHMARK(WavDecode)->Name("WavDecode/1s_stereo_16bit")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
