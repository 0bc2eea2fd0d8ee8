#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/World.h"

namespace shadeon {

// The World calls through which the scene loader and the scene manager build a scene from its
// data, attach it and end it. Nothing else builds objects detached from the world, so these
// stay out of World's public calls.
class SceneBuildAccess {
public:
    static SceneObject& newDetachedObject(World& w, std::string name, std::size_t componentCapacity = 1) {
        return w.newDetachedObject(std::move(name), componentCapacity);
    }
    static void setInitialActive(World& w, SceneObject& object, bool active) { w.setInitialActive(object, active); }
    static void attachRoots(World& w, const std::vector<SceneObject*>& roots) { w.attachRoots(roots); }
    static void markTemplate(World& w, SceneObject& root) { w.markTemplate(root); }
    static void unloadSceneObjects(World& w) { w.unloadSceneObjects(); }
    static void destroyDetached(World& w, SceneObject& root) { w.destroyDetached(root); }
};

}  // namespace shadeon
