// An input script: parsed, then replayed over the menu and the playground on a phone, frame
// by frame, as `shadeon run --input` does.
#include "FuzzContent.h"
#include "core/Application.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "input/InputScript.h"
#include "input/InputSystem.h"
#include "input/ScriptedInputBackend.h"

using namespace shadeon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<ScriptedInputBackend> backend;
    try {
        backend = std::make_unique<ScriptedInputBackend>(InputScript::parse(fuzz::textOf(data, size), "fuzz.input"));
    } catch (const InputScriptError&) {
        return 0;
    }
    for (const char* scene : {"MENU", "playground"}) {
        backend = std::make_unique<ScriptedInputBackend>(backend->script());
        app::StandardWorld world(fuzz::settingsFor(Platform::Android));
        world.inputSystem().setScriptedBackend(backend.get());
        world.world().scenes().loadSceneNow(scene);
        fuzz::runFrames(world, 20);
        world.inputSystem().setScriptedBackend(nullptr);
    }
    return 0;
}
