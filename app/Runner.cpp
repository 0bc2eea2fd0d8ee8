#include "Runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "GameClasses.h"
#include "Probe.h"
#include "TargetLookup.h"
#include "TraceWriter.h"
#include "audio/Audio.h"
#include "core/ClassRegistry.h"
#include "core/SceneManager.h"
#include "core/Subsystem.h"
#include "core/World.h"
#include "input/InputConfig.h"
#include "input/InputScript.h"
#include "input/InputSystem.h"
#include "input/ScriptedInputBackend.h"
#include "nav/NavSystem.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "render/Render.h"
#include "render/Screen.h"
#include "ui/UiActions.h"

namespace shadeon::app {

namespace fs = std::filesystem;

namespace {
// Offers the Screen service and copies the input layer's screen size into it at the start of
// every frame; withdraws it again when the run ends.
class ScreenFollower final : public Subsystem {
public:
    ScreenFollower(World& world, const Input& input, Screen& screen) : world_(world), input_(input), screen_(screen) {
        world.provide<Screen>(&screen);
        world.addSubsystem(this);
        frameBegin(world);
    }
    ~ScreenFollower() override {
        world_.removeSubsystem(this);
        world_.provide<Screen>(nullptr);
    }
    void frameBegin(World&) override { screen_.setSize(input_.screenWidth(), input_.screenHeight()); }

private:
    World& world_;
    const Input& input_;
    Screen& screen_;
};
}  // namespace

// Acts on a UI element as a player would; a gesture on an inactive or disabled element does
// nothing. A target that names no object is an error in the log.
void performUiAction(World& world, const UiAction& a) {
    std::string problem;
    SceneObject* o = findTarget(world, a.path, &problem);
    if (!o) {
        world.log().error("input line " + std::to_string(a.line) + ": " + a.path + ": " + problem);
        return;
    }
    switch (a.kind) {
        case UiAction::Kind::Click: clickObject(*o); break;
        case UiAction::Kind::Slider: slideObject(*o, a.value); break;
        case UiAction::Kind::Type: typeObject(*o, a.text); break;
    }
}

std::string findContentDir(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    if (fs::is_directory("scenes", ec)) return ".";
    return SHADEON_SOURCE_DIR;
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/shadeon";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/shadeon";
    return "shadeon-data";
}

int runTrace(const RunOptions& o, std::ostream& out, std::ostream& err) {
    const std::string content = findContentDir(o.contentDir);
    World world;
    game::registerGameClasses();

    // Project configuration: layer names and the input configuration.
    const std::string layersFile = content + "/config/layers.json";
    std::error_code ec;
    if (fs::exists(layersFile, ec)) {
        try {
            world.layers().loadFile(layersFile);
        } catch (const std::exception& e) {
            err << "shadeon: " << e.what() << "\n";
            return 2;
        }
    }
    InputConfig inputConfig;
    try {
        inputConfig = InputConfig::load(content + "/config/input.json");
    } catch (const std::exception& e) {
        err << "shadeon: " << e.what() << "\n";
        return 2;
    }
    std::unique_ptr<ScriptedInputBackend> backend;
    if (!o.inputFile.empty()) {
        try {
            backend = std::make_unique<ScriptedInputBackend>(InputScript::load(o.inputFile));
        } catch (const std::exception& e) {
            err << "shadeon: " << e.what() << "\n";
            return 2;
        }
    }
    world.scenes().setContentRoot(content);
    if (!world.scenes().sceneExists(o.scene)) {
        err << "shadeon: --scene: no scene '" << o.scene << "' in " << content << "/scenes\n";
        return 2;
    }

    std::ofstream traceFile;
    std::ostream* traceOut = &out;
    if (o.trace && *o.trace != "-") {
        traceFile.open(*o.trace);
        if (!traceFile) {
            err << "shadeon: --trace: cannot write '" << *o.trace << "'\n";
            return 2;
        }
        traceOut = &traceFile;
    }

    world.scenes().setStepLocked(true);  // the same arguments give the same trace
    world.app().setPlatform(o.platform);
    world.app().setDataDir(o.dataDir.empty() ? defaultDataDir() : o.dataDir);
    world.random().setSeed(o.seed);

    InputSystem input(world, std::move(inputConfig));
    PhysicsWorld physics(world);
    AudioSystem audio(world);
    NavSystem nav(world);
    registerPhysicsClasses();
    registerRenderClasses();
    // The screen cameras measure against follows the input layer's (a script may change it).
    Screen screen;
    ScreenFollower screenFollower(world, input.input(), screen);
    input.input().setScreenSize(o.screenWidth, o.screenHeight);
    if (backend) input.setScriptedBackend(backend.get());
    input.setUiActionHandler([&world](const UiAction& a) { performUiAction(world, a); });

    TraceWriter trace(*traceOut, o.trace.has_value(), o.watch, err);
    trace.attach(world);
    trace.beginFrame(0, 0.0);
    if (!world.scenes().loadSceneNow(o.scene)) {
        trace.detach();
        return 1;
    }
    std::vector<Probe> probes(o.probes.begin(), o.probes.end());
    for (Probe& p : probes)
        if (std::string problem; !p.bind(world, problem)) {
            err << "shadeon: " << problem << "\n";
            trace.detach();
            return 2;
        }
    trace.setProbes(&probes);

    const double dt = 1.0 / o.fps;
    for (int frame = 0; frame < o.frames; ++frame) {
        trace.beginFrame(frame, frame * dt);
        world.step(dt);
        trace.endFrame();
        if (world.app().quitRequested()) {
            trace.quit();
            break;
        }
    }
    trace.detach();
    traceOut->flush();
    return 0;
}

}  // namespace shadeon::app
