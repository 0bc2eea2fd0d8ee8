#pragma once
#include <memory>
#include <string>
#include <vector>


namespace shadeon {

class World;
struct SceneDescription;

// The main-thread half of a module's work for one scene load.
class PreparedSceneWork {
public:
    virtual ~PreparedSceneWork() = default;
    // Runs on the main thread when the scene becomes the active one: after the previous scene's
    // objects have ended and before the new scene's objects are created and enabled, so their
    // first lifecycle steps already see what this installs. Not called when the load fails.
    virtual void activate(World& world) = 0;
};

// Work an engine module contributes to every scene load (registered with
// SceneManager::addPreparationStep). For a background load prepare() runs on the loading thread
// once the scene file is read and expanded; for an immediate load it runs on the main thread just
// before the scene is built. It must not touch the world: it sees only the description.
// Throwing (SceneDataError for bad data) refuses the load like bad scene data does.
class ScenePreparationStep {
public:
    virtual ~ScenePreparationStep() = default;
    // Null when the module has nothing to do for this scene. May run on several threads at once.
    virtual std::unique_ptr<PreparedSceneWork> prepare(const SceneDescription& description) const = 0;
};

}  // namespace shadeon
