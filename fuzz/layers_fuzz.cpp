// config/layers.json: read as the standard world starts, then the playground played a few frames.
#include <stdexcept>

#include "FuzzContent.h"
#include "core/Application.h"
#include "core/SceneManager.h"
#include "core/World.h"

using namespace shadeon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContentFile("config/layers.json", fuzz::textOf(data, size));
    std::unique_ptr<app::StandardWorld> world;
    try {
        world = std::make_unique<app::StandardWorld>(fuzz::settingsFor(Platform::Desktop));
    } catch (const std::runtime_error&) {
        return 0;  // refused, naming the file
    }
    world->world().scenes().loadSceneNow("playground");
    fuzz::runFrames(*world, 3);
    return 0;
}
