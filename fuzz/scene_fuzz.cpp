// A scene file: prepared and built by the scene loader, then a few frames played.
#include "FuzzContent.h"
#include "core/Application.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"

using namespace shadeon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::StandardWorld world(fuzz::settingsFor(Platform::Android));
    try {
        world.world().scenes().activateText(std::string(fuzz::textOf(data, size)), "scenes/Fuzz.json");
    } catch (const SceneDataError&) {
        return 0;  // refused: fine, as long as it is refused cleanly
    }
    fuzz::runFrames(world, 3);
    return 0;
}
