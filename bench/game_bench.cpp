// Benchmarks of the game scripts against their budgets:
//   InputHub/10_touches_50_buttons   one whole frame of a world holding the touch input hub and 50
//                                    registered on-screen buttons, with 10 fingers landing (one
//                                    ray cast each through the GUI camera) in one frame and
//                                    lifting in the next                              (<= 20 us)
//   GenericAgent/10_touches_50_buttons the same frame with 50 agent-dispatched buttons below a
//                                    generic agent, which routes the touches itself (every
//                                    touch also informs every button)                 (<= 20 us)
//   Chapter/NavMeshBuild             the navigation mesh of the first chapter, as a load's
//                                    worker builds it                                 (<= 200 ms)
//   Chapter/NavMeshFromCache         the same read back from the data folder's cache   (<= 3 ms)
//   Chapter/Walkthrough              the first chapter simulated headless on one core with the
//                                    walkthrough's input, as `shadeon run` plays it  (>= 5,000 frames/s)
//   Live/KeyToMotor                  a key press on SDL's event queue reaching the player's motor as
//                                    movement input: the frame it takes (frames_late: 0, the same
//                                    frame) and that frame's cost, on the playground
//
// Run: build/bin/game_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include <cstdlib>
#include <unistd.h>

#include "GameClasses.h"
#include "StandardWorld.h"
#include "audio/Audio.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/ScenePreparationStep.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/FPS_Input.h"
#include "input/HubButton.h"
#include "input/M_GenericButton.h"
#include "player/M_GenericAgent.h"
#include "input/InputBackend.h"
#include "input/InputScript.h"
#include "input/InputSystem.h"
#include "input/RawInput.h"
#include "input/ScriptedInputBackend.h"
#include "input/SdlInputBackend.h"
#include "nav/Nav.h"
#include "nav/detail/SceneGeometry.h"
#include "physics/Physics.h"
#include "player/M_Agent_Regular.h"
#include "render/Camera.h"
#include "render/Screen.h"

using namespace shadeon::game;

namespace shadeon::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A button that only counts its reports.
class CountingButton : public HubButton {
public:
    int reports = 0;
    static void describe(ClassBuilder<CountingButton>& c) { c.name("CountingButton").base<HubButton>(); }

protected:
    void onTouchDown(const Touch&) override { ++reports; }
    void onTouchHold(const Touch&) override { ++reports; }
    void onTouchUp(const Touch&) override { ++reports; }
};

// Ten fingers: in even frames they land, each on its own button, in odd frames they lift.
class Fingers : public InputBackend {
public:
    std::vector<Vec2> spots;
    int frame = 0;
    void poll(int, double, RawInput& state) override {
        state.touches.clear();
        const bool landing = frame % 2 == 0;
        for (int f = 0; f < 10; ++f) {
            Touch t;
            t.fingerId = f;
            t.phase = landing ? TouchPhase::Began : TouchPhase::Ended;
            t.position = spots[static_cast<std::size_t>((frame / 2 * 7 + f * 5) % 50)];
            state.touches.push_back(t);
        }
        state.screenWidth = 1920;
        state.screenHeight = 1080;
        ++frame;
    }
};

// A phone world fed by `fingers`, with an orthographic GUI camera 10 m back.
struct TouchRig {
    TouchRig() : standard(settings()), world(standard.world()) {
        standard.inputSystem().setBackend(&fingers);
        SceneObject& camObject = world.createObject("GuiCamera");
        camObject.transform().setPosition({0, 0, -10});
        cam = &camObject.addComponent<Camera>();
        cam->orthographic = true;
    }
    static app::StandardWorldSettings settings() {
        resetStaticState();
        app::StandardWorldSettings s;
        s.platform = Platform::Android;
        return s;
    }
    app::StandardWorld standard;
    World& world;
    Fingers fingers;
    Camera* cam = nullptr;
};

// Fifty buttons in a 10 x 5 grid over the screen, each a trigger box under `parent` (none: a
// root) wired by `wire`; every button's screen spot goes to `fingers`.
template <typename Button, typename Wire>
void addButtonGrid(World& world, Camera& cam, Transform* parent, Fingers& fingers, Wire wire) {
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = world.createObject("Button", parent);
        o.setActive(false);
        o.transform().setPosition({-8 + 1.7f * static_cast<float>(i % 10), -4 + 2 * static_cast<float>(i / 10), 0});
        BoxCollider& box = o.addComponent<BoxCollider>();
        box.setSize({1.2f, 1.2f, 0.1f});
        box.setTrigger(true);
        wire(o.addComponent<Button>(), box);
        o.setActive(true);
        const Vec3 p = cam.worldToScreenPoint(o.transform().position());
        fingers.spots.push_back({p.x, p.y});
    }
}

void inputHub(benchmark::State& state) {
    TouchRig rig;
    World& world = rig.world;
    Fingers& fingers = rig.fingers;
    Camera& cam = *rig.cam;
    world.createObject("Hub").addComponent<FPS_Input>();
    addButtonGrid<CountingButton>(world, cam, nullptr, fingers, [&](CountingButton& b, BoxCollider& box) {
        b.btnInfo.collider = &box;
        b.btnInfo.guiCam = &cam;
    });
    world.step(1.0 / 60.0);  // start steps and the first physics sync
    fingers.frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.step(1.0 / 60.0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    long reports = 0;
    for (CountingButton* b : world.findComponents<CountingButton>()) reports += b->reports;
    state.counters["reports_per_frame"] = static_cast<double>(reports) / static_cast<double>(state.iterations());
    resetStaticState();
}
BENCHMARK(inputHub)->Name("InputHub/10_touches_50_buttons")->UseManualTime()->Unit(benchmark::kMicrosecond);

// An agent-dispatched button that only counts what it is handed.
class CountingGenericButton : public game::M_GenericButton {
public:
    int presses = 0, informed = 0;
    void OnTouchDown(const Touch&) override { ++presses; }
    void OnTouchUp(const Touch&) override { ++presses; }
    void DownInformation(const Touch&) override { ++informed; }
    void UpInformation(const Touch&) override { ++informed; }
    static void describe(ClassBuilder<CountingGenericButton>& c) {
        c.name("CountingGenericButton").base<game::M_GenericButton>();
    }
};

void genericAgent(benchmark::State& state) {
    TouchRig rig;
    World& world = rig.world;
    Fingers& fingers = rig.fingers;
    Camera& cam = *rig.cam;
    SceneObject& root = world.createObject("Controls");
    game::M_GenericAgent& agent = root.addComponent<game::M_GenericAgent>();
    agent.btnSetup.guiCam = &cam;
    addButtonGrid<CountingGenericButton>(world, cam, &root.transform(), fingers,
                                         [&](CountingGenericButton& b, BoxCollider& box) {
                                             b.btnInfo.colBtn = &box;
                                             b.btnInfo.agent = &agent;
                                         });
    agent.SetButtonSetupVariables();
    world.step(1.0 / 60.0);  // start steps and the first physics sync
    fingers.frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.step(1.0 / 60.0);
        agent.FingerInput();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    long presses = 0;
    for (CountingGenericButton* b : world.findComponents<CountingGenericButton>()) presses += b->presses;
    state.counters["presses_per_frame"] = static_cast<double>(presses) / static_cast<double>(state.iterations());
    resetStaticState();
}
BENCHMARK(genericAgent)->Name("GenericAgent/10_touches_50_buttons")->UseManualTime()->Unit(benchmark::kMicrosecond);

std::string chapterText() {
    std::ifstream in(std::string(SHADEON_SOURCE_DIR) + "/scenes/LowGame_0.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void chapterNavMesh(benchmark::State& state) {
    game::registerGameClasses();
    World world;
    world.layers().loadFile(std::string(SHADEON_SOURCE_DIR) + "/config/layers.json");
    PrefabFiles prefabs;
    const auto description = prepareSceneText(chapterText(), "scenes/LowGame_0.json", SHADEON_SOURCE_DIR,
                                              ClassRegistry::global(), world.layers(), prefabs);
    detail::NavPreparation step;
    for (auto _ : state) {
        auto work = step.prepare(*description);
        benchmark::DoNotOptimize(work);
    }
}
BENCHMARK(chapterNavMesh)->Name("Chapter/NavMeshBuild")->Unit(benchmark::kMillisecond);

// The same with the application's data folder set: the first load builds the mesh and stores it,
// every timed one reads it back.
void chapterNavMeshCached(benchmark::State& state) {
    game::registerGameClasses();
    World world;
    world.layers().loadFile(std::string(SHADEON_SOURCE_DIR) + "/config/layers.json");
    PrefabFiles prefabs;
    const auto description = prepareSceneText(chapterText(), "scenes/LowGame_0.json", SHADEON_SOURCE_DIR,
                                              ClassRegistry::global(), world.layers(), prefabs);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shadeon-bench-navcache-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    world.app().setDataDir(dir.string());
    detail::NavPreparation step(world.app());
    benchmark::DoNotOptimize(step.prepare(*description));
    for (auto _ : state) {
        auto work = step.prepare(*description);
        benchmark::DoNotOptimize(work);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(chapterNavMeshCached)->Name("Chapter/NavMeshFromCache")->Unit(benchmark::kMillisecond);

// The runner's world, with input from the walkthrough script.
void chapterWalkthrough(benchmark::State& state) {
    resetStaticState();
    ScriptedInputBackend script(InputScript::load(std::string(SHADEON_SOURCE_DIR) + "/config/lowgame0-walkthrough.input"));
    app::StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    app::StandardWorld standard(std::move(settings));
    World& world = standard.world();
    standard.inputSystem().setScriptedBackend(&script);
    if (!world.scenes().loadSceneNow("LowGame_0")) {
        state.SkipWithError("LowGame_0 did not load");
        return;
    }
    // 6,000 frames: the walkthrough once through, to the success panel.
    int64_t frames = 0;
    for (auto _ : state) {
        world.step(1.0 / 60.0);
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["success panel shown"] = world.findByTag("Success") ? 1 : 0;
    resetStaticState();
}
BENCHMARK(chapterWalkthrough)->Name("Chapter/Walkthrough")->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Every chapter built from the level kit, by scene: its load as the game loads it (files, prefabs,
// the navigation mesh built afresh, the objects made), its navigation-mesh build alone, and the
// frames of its walkthrough played headless to the success panel.
struct KitChapter {
    const char* scene;
    const char* walkthrough;
    int frames;  // at 60 fps, to the success panel
};
const KitChapter kKitChapters[] = {
    {"LowGame_0", "lowgame0-walkthrough.input", 96 * 60},
    {"LowGame_1", "lowgame1-walkthrough.input", 55 * 60},
    {"LowGame_2", "lowgame2-walkthrough.input", 58 * 60},
    {"ALONE", "alone-walkthrough.input", 34 * 60},
    {"LowGame_3", "lowgame3-walkthrough.input", 30 * 60},
    {"LowGame_4", "lowgame4-walkthrough.input", 30 * 60},
    {"DLC002", "dlc002-walkthrough.input", 30 * 60},
};

void kitChapterLoad(benchmark::State& state, const KitChapter& c) {
    resetStaticState();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shadeon-bench-chapter-load-" + std::to_string(getpid()));
    app::StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    settings.dataDir = dir.string();
    app::StandardWorld standard(std::move(settings));
    World& world = standard.world();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "navmesh");  // no cached mesh: the load builds it
        state.ResumeTiming();
        if (!world.scenes().loadSceneNow(c.scene)) {
            state.SkipWithError("the chapter did not load");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    resetStaticState();
}

void kitChapterNavMesh(benchmark::State& state, const KitChapter& c) {
    game::registerGameClasses();
    World world;
    world.layers().loadFile(std::string(SHADEON_SOURCE_DIR) + "/config/layers.json");
    PrefabFiles prefabs;
    std::ifstream in(std::string(SHADEON_SOURCE_DIR) + "/scenes/" + c.scene + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto description = prepareSceneText(text.str(), std::string("scenes/") + c.scene + ".json", SHADEON_SOURCE_DIR,
                                              ClassRegistry::global(), world.layers(), prefabs);
    detail::NavPreparation step;
    for (auto _ : state) {
        auto work = step.prepare(*description);
        benchmark::DoNotOptimize(work);
    }
}

void kitChapterWalkthrough(benchmark::State& state, const KitChapter& c) {
    for (auto _ : state) {
        state.PauseTiming();
        resetStaticState();
        ScriptedInputBackend script(InputScript::load(std::string(SHADEON_SOURCE_DIR) + "/config/" + c.walkthrough));
        app::StandardWorldSettings settings;
        settings.contentDir = SHADEON_SOURCE_DIR;
        auto standard = std::make_unique<app::StandardWorld>(std::move(settings));
        World& world = standard->world();
        standard->inputSystem().setScriptedBackend(&script);
        if (!world.scenes().loadSceneNow(c.scene)) {
            state.SkipWithError("the chapter did not load");
            break;
        }
        state.ResumeTiming();
        for (int f = 0; f < c.frames; ++f) world.step(1.0 / 60.0);
        state.PauseTiming();
        state.counters["success panel shown"] = world.findByTag("Success") ? 1 : 0;
        standard.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * c.frames);  // items per second: headless frames per second
    resetStaticState();
}

const bool kKitChapterBenchmarks = [] {
    for (const KitChapter& c : kKitChapters) {
        const std::string scene = c.scene;
        benchmark::RegisterBenchmark(("Chapter/Load/" + scene).c_str(), kitChapterLoad, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Chapter/NavMeshBuild/" + scene).c_str(), kitChapterNavMesh, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Chapter/WalkthroughFrames/" + scene).c_str(), kitChapterWalkthrough, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

// The live device under SDL's offscreen driver feeding the playground's player: W goes down on
// the event queue, then the frame runs; the motor must have movement input at its end.
void keyToMotor(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    resetStaticState();
    app::StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    app::StandardWorld standard(std::move(settings));
    World& world = standard.world();
    SdlInputBackend device(1920, 1080, false);
    standard.inputSystem().setBackend(&device);
    if (!world.scenes().loadSceneNow("playground")) {
        state.SkipWithError("playground did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60.0);
    KONGZHI::M_Agent_Regular* agent = world.findComponent<KONGZHI::M_Agent_Regular>();
    if (!agent || !agent->currentMotor) {
        state.SkipWithError("no player motor");
        return;
    }
    auto push = [](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_W;
        SDL_PushEvent(&e);
    };
    int64_t late = 0, presses = 0;
    for (auto _ : state) {
        push(true);
        world.step(1.0 / 60.0);
        state.PauseTiming();
        int frames = 0;
        while (agent->currentMotor->inputMoveDirection == Vec3::zero() && frames < 60) {
            world.step(1.0 / 60.0);
            ++frames;
        }
        late += frames;
        ++presses;
        push(false);
        for (int i = 0; i < 60 && agent->currentMotor->inputMoveDirection != Vec3::zero(); ++i) world.step(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["frames_late"] = presses > 0 ? static_cast<double>(late) / static_cast<double>(presses) : -1;
    resetStaticState();
}
BENCHMARK(keyToMotor)->Name("Live/KeyToMotor")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
