// A prefab file: placed by a scene (its file under a new name each time, as the loader keeps
// prefabs it has read), then a few frames played.
#include "FuzzContent.h"
#include "core/Application.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"

using namespace shadeon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int count = 0;
    const std::string name = "Fuzz" + std::to_string(count++);
    fuzz::writeContentFile("scenes/prefabs/" + name + ".json", fuzz::textOf(data, size));
    {
        app::StandardWorld world(fuzz::settingsFor(Platform::Desktop));
        try {
            world.world().scenes().activateText(R"({"objects": [{"prefab": ")" + name + R"("}, {"prefab": ")" + name +
                                                    R"(", "name": "Second", "position": [1, 0, 0]}]})",
                                                "scenes/Fuzz.json");
            fuzz::runFrames(world, 3);
        } catch (const SceneDataError&) {
        }
    }
    std::filesystem::remove(fuzz::contentDir() + "/scenes/prefabs/" + name + ".json");
    return 0;
}
