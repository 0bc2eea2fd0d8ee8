// config/input.json: read, then the playground played a few frames with it.
#include "FuzzContent.h"
#include "core/Application.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "input/InputConfig.h"

using namespace shadeon;

// Parses the bytes as an input config before building a desktop world, so rejected input costs
// little. InputConfigError is the expected refusal; another exception type would escape to the
// fuzzer and be reported as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputConfig config;
    try {
        config = InputConfig::parse(fuzz::textOf(data, size), "config/input.json");
    } catch (const InputConfigError&) {
        return 0;
    }
    app::StandardWorldSettings settings = fuzz::settingsFor(Platform::Desktop);
    settings.inputConfig = std::move(config);
    app::StandardWorld world(std::move(settings));
    world.world().scenes().loadSceneNow("playground");
    fuzz::runFrames(world, 3);
    return 0;
}
