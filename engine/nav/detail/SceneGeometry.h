#pragma once
// The nav module's share of a scene load: the scene's static geometry read from its prepared
// description, and the mesh built from it (on the loading thread for a background load).
#include <memory>

#include "core/ScenePreparationStep.h"
#include "math/Vec3.h"
#include "nav/NavBuildSettings.h"
#include "nav/NavGeometry.h"

namespace shadeon {
class Application;
}

namespace shadeon::detail {

// Default field values of the collider classes, read once on the main thread (components can
// only be made there), for colliders whose data leaves a field out.
struct ColliderDefaults {
    Vec3 boxSize, boxCenter;
    float sphereRadius = 0;
    Vec3 sphereCenter;
    float capsuleRadius = 0, capsuleHeight = 0;
    int capsuleDirection = 1;
    Vec3 capsuleCenter;
    static ColliderDefaults read();
};

struct SceneNavInput {
    bool hasSettings = false;
    NavBuildSettings settings;
    std::string settingsLocation;  // file and object of the settings, for messages
    NavGeometry geometry;
};

// Throws SceneDataError for more than one NavMeshSettings, settings out of their limits or bad
// collider values.
SceneNavInput readSceneNav(const SceneDescription& description, const ColliderDefaults& defaults);

class NavPreparation final : public ScenePreparationStep {
public:
    NavPreparation() : defaults_(ColliderDefaults::read()) {}
    // Keeps built meshes in the "navmesh" folder of the application's data folder (none while
    // that is not set).
    explicit NavPreparation(const Application& app) : defaults_(ColliderDefaults::read()), app_(&app) {}
    std::unique_ptr<PreparedSceneWork> prepare(const SceneDescription& description) const override;

private:
    ColliderDefaults defaults_;
    const Application* app_ = nullptr;
};

}  // namespace shadeon::detail
