#pragma once
#include <string>

namespace shadeon {
class SceneObject;
class World;
}  // namespace shadeon

namespace shadeon::app {

// Finds the object a command-line or input-script target names: a path from the scene root
// ("Canvas/Title"), a name only one object has ("Title"), or "tag:TAG" (the first object with
// that tag). Inactive objects count. On failure returns null and says why in `problem`.
SceneObject* findTarget(World& world, const std::string& target, std::string* problem = nullptr);

}  // namespace shadeon::app
