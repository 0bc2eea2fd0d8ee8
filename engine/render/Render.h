#pragma once

namespace shadeon {

// Registers every render component class (Camera, Light, MeshFilter, MeshRenderer,
// SceneLighting) with the
// class registry, for scene files.
void registerRenderClasses();

}  // namespace shadeon
