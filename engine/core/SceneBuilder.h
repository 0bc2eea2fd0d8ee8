#pragma once
#include <vector>

#include "core/SceneDescription.h"

namespace shadeon {

class SceneObject;
class World;

// Turns a prepared description into objects on the main thread: creates the objects and
// components, runs editor resets, applies field values and resolves references. The result is
// detached (no lifecycle step has run); on bad data everything made is discarded and
// SceneDataError is thrown.
std::vector<SceneObject*> buildScene(World& world, const SceneDescription& description);

}  // namespace shadeon
