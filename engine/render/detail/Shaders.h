#pragma once

namespace shadeon::detail {

// Most lights the world shader holds per frame, and per drawn object.
constexpr int kMaxFrameLights = 32;
constexpr int kLightsPerObject = 8;

// Vertex attribute locations shared by the world shaders and the mesh buffers.
enum Attribute {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel0 = 3,  // four columns: 3..6
    kInstanceColor = 7,
    kLightsA = 8,
    kLightsB = 9,
    kVertexColor = 10,
};

// Surfaces of the world, lit or unlit by the uniform uLit.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Screen quads of the UI in pixels.
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

}  // namespace shadeon::detail
