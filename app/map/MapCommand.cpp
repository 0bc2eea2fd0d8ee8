/*
 * Plays a scene for a set time, with scripted input if a file is given, and draws the recorded run
 * as a PNG map. The steps depend on each other: world, input, scene, recording, height bands,
 * picture. Each failure handled here ends the command with status 2, success with 0.
 */
#include "map/MapCommand.h"

#include <cmath>
#include <memory>
#include <ostream>

#include "Runner.h"
#include "StandardWorld.h"
#include "core/SceneManager.h"
#include "input/InputScript.h"
#include "input/ScriptedInputBackend.h"
#include "map/MapPicture.h"
#include "map/RunRecord.h"
#include "render/ImageFile.h"
#include "ui/UiSystem.h"

namespace shadeon::app {

int runMap(const MapOptions& o, std::ostream& out, std::ostream& err) {
    StandardWorldSettings settings;
    settings.contentDir = findContentDir(o.contentDir);
    settings.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    settings.seed = o.seed;
    settings.stepLocked = true;
    std::unique_ptr<StandardWorld> standard = openSceneWorld(std::move(settings), o.scene, err);
    if (!standard) return 2;
    std::unique_ptr<ScriptedInputBackend> backend;
    try {
        if (!o.inputFile.empty()) backend = std::make_unique<ScriptedInputBackend>(InputScript::load(o.inputFile));
    } catch (const std::exception& e) {
        err << "shadeon: " << e.what() << "\n";
        return 2;
    }
    World& world = standard->world();
    // The input system gets a plain pointer; the backend stays owned here and has to live through
    // the recording.
    if (backend) standard->inputSystem().setScriptedBackend(backend.get());
    if (!world.scenes().loadSceneNow(o.scene)) {
        err << "shadeon: scene '" << o.scene << "' cannot be loaded (see the log above)\n";
        for (const LogEntry& e : world.log().entries())
            if (e.level == LogLevel::Error) err << "  " << e.text << "\n";
        return 2;
    }
    // Part of a frame counts as a whole one, so 120.5 gives 121. The small subtraction absorbs
    // rounding error: 120.0000000001 stays 120.
    const int frames = static_cast<int>(std::ceil(o.seconds * o.fps - 1e-9));
    const map::RunRecord run = map::recordRun(world, frames, o.fps);
    std::vector<map::HeightBand> bands;
    // A band needs both limits; with only one given, the bands are worked out from the run below.
    if (o.bandLow && o.bandHigh) bands.push_back({*o.bandLow, *o.bandHigh});
    map::MapStyle style;
    style.pixelsPerMetre = o.pixelsPerMetre;
    style.fontPath = UiSystem::findFontPath(standard->contentDir());
    if (bands.empty()) bands = map::storeyBands(world, run, style.storeyHeight);
    const Image picture = map::drawRunMap(world, run, bands, style);
    if (std::string error; !writePngFile(o.out, picture, error)) {
        err << "shadeon: --out: " << error << "\n";
        return 2;
    }
    out << o.out << ": " << picture.width << "x" << picture.height << ", " << bands.size()
        << (bands.size() == 1 ? " band, " : " bands, ") << run.events.size() << " events\n";
    return 0;
}

}  // namespace shadeon::app
