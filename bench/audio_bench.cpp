// Benchmarks of the audio module against their budgets:
//   AudioFrame/1000             one frame advancing 1,000 playing sources with a one-shot each (<= 100 us)
//   WavDecode/1s_stereo_16bit   decoding a 1 s 44.1 kHz stereo 16-bit WAV file                 (<= 2 ms)
//   OpenAl/64_sources           one frame on the main thread with 64 sources sounding through
//                               OpenAL Soft (its null driver), each object moving, the listener
//                               on a camera; the mixing itself runs on OpenAL's thread  (<= 0.5 ms)
//
// Run: build/bin/audio_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "audio/Audio.h"
#include "audio/OpenAlAudioOutput.h"
#include "core/Transform.h"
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
        // Gives each source a second sound beside its loop, so a frame has both kinds to advance.
        s.playOverlapping(shot);
    }
    for (auto _ : state) world.step(1.0 / 60.0);
    // Read after the timed loop, so it can be compared with the number asked for.
    state.counters["sources"] = static_cast<double>(audio.activeSourceCount());
}
BENCHMARK(AudioFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void OpenAlSources(benchmark::State& state) {
    // The final 0 leaves a value already in the environment alone. It has to be set before the
    // device is created, since OpenAL Soft reads it when it starts up.
    setenv("ALSOFT_DRIVERS", "null", 0);
    World world;
    std::unique_ptr<OpenAlAudioOutput> device;
    try {
        device = std::make_unique<OpenAlAudioOutput>(world);
    } catch (const AudioDeviceError& e) {
        // Without a device the benchmark is reported as skipped with the reason, and must return
        // before the timing loop.
        state.SkipWithError(e.what());
        return;
    }
    // Taken before the move below empties device; it is needed after the loop for the voice count.
    OpenAlAudioOutput* output = device.get();
    AudioSystem audio(world, std::move(device));
    auto tone = std::make_shared<AudioClip>();
    tone->name = "tone";
    tone->frequency = 44100;
    tone->samples.resize(44100);
    // The phase grows by 0.0627 radians a sample, about 100 samples a cycle, so the second of
    // sound holds about 440 cycles.
    for (std::size_t i = 0; i < tone->samples.size(); ++i)
        tone->samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.0627f);
    tone->length = 1;
    world.createObject("Camera").setTag("MainCamera");
    std::vector<SceneObject*> speakers;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = world.createObject("Speaker");
        // Eight to a row, 2 m apart: i = 63 stands at x = 14, z = 14.
        o.transform().setPosition({static_cast<float>(i % 8) * 2, 0, static_cast<float>(i / 8) * 2});
        AudioSource& s = o.addComponent<AudioSource>();
        s.setClip(tone);
        s.setLoop(true);
        // Pitches run from 0.5 to 1.13 over 64 sources, so they do not play in step.
        s.setPitch(0.5f + 0.01f * static_cast<float>(i));
        s.play();
        speakers.push_back(&o);
    }
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        // Moving the speakers is inside the timed loop on purpose of the measurement: positions
        // change by at most 1 cm, but in nearly all frames.
        for (SceneObject* o : speakers) o->transform().setPosition(o->transform().position() + Vec3{std::sin(t) * 0.01f, 0, 0});
        world.step(1.0 / 60.0);
    }
    state.counters["sounding"] = output->soundingVoices();
}
BENCHMARK(OpenAlSources)->Name("OpenAl/64_sources")->Arg(64)->Unit(benchmark::kMicrosecond);

// Writes the lowest byte first, as WAV requires, whatever the machine's own byte order: 44100
// becomes 44 AC 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WavDecode(benchmark::State& state) {
    const std::uint32_t frames = 44100, channels = 2, bytes = frames * channels * 2;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus 176400 bytes of samples.
    put32(wav, 36 + bytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    // PCM, two channels. The explicit length is needed because the literal contains zero bytes,
    // where a plain C string would end.
    wav += std::string("\x01\x00\x02\x00", 4);
    put32(wav, 44100);
    put32(wav, 44100 * 4);
    // Four bytes per frame and 16 bits per sample, which must agree with the byte rate above.
    wav += std::string("\x04\x00\x10\x00", 4);
    wav += "data";
    put32(wav, bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) wav += static_cast<char>(i * 31);
    // The process id keeps benchmarks running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("shadeon_audio_bench-" + std::to_string(getpid()) + ".wav");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loop reads it.
    std::ofstream(path, std::ios::binary) << wav;
    // The measured time includes opening and reading the file as well as decoding it.
    for (auto _ : state) benchmark::DoNotOptimize(AudioClipLoader::loadFile(path.string(), "bench"));
    std::filesystem::remove(path);
}
BENCHMARK(WavDecode)->Name("WavDecode/1s_stereo_16bit")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
