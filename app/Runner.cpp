/*
 * Runs a scene headless from its arguments to an exit status, with helpers that choose the content
 * and data folders and build the world. runTrace reads the input script, builds the world through
 * openSceneWorld, opens the trace target and attaches the TraceWriter, then loads the scene, binds
 * the probes and steps the frames. The order of its locals matters: later ones refer to earlier
 * ones, and C++ destroys them in reverse.
 */
#include "Runner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <thread>

#include "Probe.h"
#include "ShotTaker.h"
#include "StandardWorld.h"
#include "TargetLookup.h"
#include "TraceWriter.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "input/InputScript.h"
#include "input/ScriptedInputBackend.h"

namespace shadeon::app {

namespace fs = std::filesystem;

std::string findContentDir(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    if (fs::is_directory("scenes", ec)) return ".";
    return SHADEON_SOURCE_DIR;
}

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the result would be "/shadeon"
    // at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/shadeon";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/shadeon";
    return "shadeon-data";
}

std::unique_ptr<StandardWorld> openSceneWorld(StandardWorldSettings settings, const std::string& scene,
                                              std::ostream& err) {
    // Copied because settings is moved from below, while the message about a missing scene still
    // needs the folder.
    const std::string content = settings.contentDir;
    std::unique_ptr<StandardWorld> standard;
    try {
        standard = std::make_unique<StandardWorld>(std::move(settings));
    } catch (const std::exception& e) {
        err << "shadeon: " << e.what() << "\n";
        return nullptr;
    }
    if (!standard->world().scenes().sceneExists(scene)) {
        err << "shadeon: --scene: no scene '" << scene << "' in " << content << "/scenes\n";
        return nullptr;
    }
    return standard;
}

int runTrace(const RunOptions& o, std::ostream& out, std::ostream& err) {
    StandardWorldSettings settings;
    settings.contentDir = findContentDir(o.contentDir);
    settings.platform = o.platform;
    settings.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    settings.seed = o.seed;
    settings.screenWidth = o.screenWidth;
    settings.screenHeight = o.screenHeight;
    settings.stepLocked = true;  // the same arguments give the same trace
    // Declared before the world and so destroyed after it: the input system is handed a raw
    // pointer to this backend.
    std::unique_ptr<ScriptedInputBackend> backend;
    if (!o.inputFile.empty()) {
        try {
            backend = std::make_unique<ScriptedInputBackend>(InputScript::load(o.inputFile));
        } catch (const std::exception& e) {
            err << "shadeon: " << e.what() << "\n";
            return 2;
        }
    }
    std::unique_ptr<StandardWorld> standard = openSceneWorld(std::move(settings), o.scene, err);
    if (!standard) return 2;
    World& world = standard->world();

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

    if (backend) standard->inputSystem().setScriptedBackend(backend.get());

    TraceWriter trace(*traceOut, o.trace.has_value(), o.watch, err);
    trace.attach(world);
    // Pictures of chosen frames; a run without --shot needs no graphics at all.
    std::unique_ptr<ShotTaker> shots;
    if (!o.shotFrames.empty()) {
        shots = std::make_unique<ShotTaker>(world, std::set<int>(o.shotFrames.begin(), o.shotFrames.end()), o.shotDir);
        if (std::string error; !shots->open(o.screenWidth, o.screenHeight, error)) {
            err << "shadeon: " << error << "\n";
            trace.detach();
            return 2;
        }
    }
    // The load happens ahead of the loop, so it is given frame 0 and time 0 here; the loop then
    // begins frame 0 again.
    trace.beginFrame(0, 0.0);
    if (!world.scenes().loadSceneNow(o.scene)) {
        trace.detach();
        return 1;
    }
    // Binding looks for objects in the current scene, so it has to follow the load.
    std::vector<Probe> probes(o.probes.begin(), o.probes.end());
    for (Probe& p : probes)
        if (std::string problem; !p.bind(world, problem)) {
            err << "shadeon: " << problem << "\n";
            trace.detach();
            return 2;
        }
    trace.setProbes(&probes);

    const double dt = 1.0 / o.fps;
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < o.frames; ++frame) {
        // The deadline counts from the start of the run, not from the previous frame, so after a
        // slow frame the next ones can catch up. At 50 fps, frame 100 waits until 2 s after the
        // start.
        if (o.realTime) std::this_thread::sleep_until(started + std::chrono::duration<double>(frame * dt));
        trace.beginFrame(frame, frame * dt);
        // Must come before step, whose render hook compares this number with the chosen frames.
        if (shots) shots->beginFrame(frame);
        world.step(dt);
        trace.endFrame();
        // Tested after endFrame, so the frame that asked to quit is still completed in the trace.
        if (world.app().quitRequested()) {
            trace.quit();
            break;
        }
        if (!*traceOut) break;  // the trace is lost already: no use running on
    }
    trace.detach();
    // Buffered text may fail only when it is written out, so the flush and the close come before
    // the last test of the stream.
    traceOut->flush();
    if (traceFile.is_open()) traceFile.close();
    if (!*traceOut) {
        const std::string where = traceOut == &out ? "standard output" : "'" + *o.trace + "'";
        err << "shadeon: the trace could not be written to " << where << " (disk full?)\n";
        return 1;
    }
    return 0;
}

}  // namespace shadeon::app
