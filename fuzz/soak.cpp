// The soak: every scene, on desktop and on a phone, played for a few thousand frames with random
// but valid input (keys, mouse, touches that begin, move and end, taps on the screen), each run
// from its own seed. Fails when a run logs more errors than a scene can reasonably report
// (an error-log flood) or when a frame throws. Under the sanitizer build (scripts/test
// --sanitize) any sanitizer report ends the program with a failure as well.
//
//   shadeon_soak [--frames N] [--scene NAME]...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "StandardWorld.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SceneManager.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/InputScript.h"
#include "input/InputSystem.h"
#include "input/ScriptedInputBackend.h"

using namespace shadeon;

namespace {

// More error lines than this in one run is a flood: something repeats its failure every frame.
constexpr int kMaxErrors = 50;

// A random input script of `frames` frames: every few frames one action; fingers are tracked so
// every touch begins before it moves and ends.
std::string randomScript(Random& random, int frames, int width, int height) {
    static const char* keys[] = {"w", "a", "s", "d", "space", "left shift", "e", "escape", "left ctrl"};
    std::string text;
    bool fingerDown[3] = {};
    for (int frame = 1; frame < frames; frame += random.rangeInt(1, 8)) {
        const auto x = [&] { return random.rangeInt(0, width); };
        const auto y = [&] { return random.rangeInt(0, height); };
        switch (random.rangeInt(0, 6)) {
            case 0:
                text += fmt::format("{} key {} {}\n", frame, keys[random.rangeInt(0, 9)], random.rangeInt(0, 2) ? "down" : "up");
                break;
            case 1: text += fmt::format("{} mousemove {} {}\n", frame, random.rangeInt(-40, 41), random.rangeInt(-40, 41)); break;
            case 2:
                text += fmt::format("{} mousepos {} {}\n{} mouse 0 down\n{} mouse 0 up\n", frame, x(), y(), frame, frame + 1);
                break;
            default: {
                const int finger = random.rangeInt(0, 3);
                const char* phase = !fingerDown[finger] ? "began" : random.rangeInt(0, 4) ? "moved" : "ended";
                fingerDown[finger] = phase[0] != 'e';
                text += fmt::format("{} touch {} {} {} {}\n", frame, finger, phase, x(), y());
            }
        }
    }
    return text;
}

struct RunResult {
    int frames = 0;  // played; fewer than asked when the game quit
    int errors = 0;
    std::string firstError;
    std::string failure;
};

RunResult soak(const std::string& scene, Platform platform, uint64_t seed, int frames) {
    resetStaticState();
    app::StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    settings.platform = platform;
    settings.seed = seed;
    // Its own empty data folder per process: saves left by another run would change what a scene does.
    static const std::filesystem::path dataDir = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("shadeon-soak-" + std::to_string(getpid())), ec);
        });
        const auto dir = std::filesystem::temp_directory_path() / ("shadeon-soak-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        return dir;
    }();
    settings.dataDir = dataDir.string();
    app::StandardWorld standard(std::move(settings));
    World& world = standard.world();
    RunResult result;
    world.log().addSink([&](const LogEntry& e) {
        if (e.level != LogLevel::Error) return;
        if (result.errors++ == 0) result.firstError = e.text;
    });
    Random random(seed);
    ScriptedInputBackend backend(InputScript::parse(randomScript(random, frames, 1920, 1080), "soak.input"));
    standard.inputSystem().setScriptedBackend(&backend);
    try {
        if (!world.scenes().loadSceneNow(scene)) result.failure = "the scene did not load";
        for (int f = 0; f < frames && result.failure.empty(); ++f) {
            world.step(1.0 / 60.0);
            ++result.frames;
            if (world.app().quitRequested()) break;
        }
    } catch (const std::exception& e) {
        result.failure = std::string("a frame threw: ") + e.what();
    }
    standard.inputSystem().setScriptedBackend(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 2000;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (arg == "--scene" && i + 1 < argc) scenes.push_back(argv[++i]);
        else {
            std::fprintf(stderr, "usage: shadeon_soak [--frames N] [--scene NAME]...\n");
            return 2;
        }
    }
    if (frames < 1) frames = 1;
    if (scenes.empty())
        for (const auto& e : std::filesystem::directory_iterator(std::string(SHADEON_SOURCE_DIR) + "/scenes"))
            if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
    std::sort(scenes.begin(), scenes.end());

    int failed = 0;
    uint64_t seed = 1;
    for (const std::string& scene : scenes)
        for (Platform platform : {Platform::Desktop, Platform::Android}) {
            const RunResult r = soak(scene, platform, seed++, frames);
            const bool flood = r.errors > kMaxErrors;
            const bool bad = flood || !r.failure.empty();
            failed += bad;
            std::printf("%-5s %-18s %-8s %d frames, %d error lines%s%s\n", bad ? "FAIL" : "ok", scene.c_str(),
                        platformName(platform), r.frames, r.errors, r.failure.empty() ? "" : ": ",
                        r.failure.c_str());
            if (bad && !r.firstError.empty()) std::printf("      first error: %s\n", r.firstError.c_str());
        }
    std::printf("soak: %zu runs, %d failed\n", scenes.size() * 2, failed);
    return failed ? 1 : 0;
}
