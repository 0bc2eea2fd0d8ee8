#pragma once
#include <vector>

#include "math/Vec3.h"

namespace shadeon::detail {

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Controller, Empty };

// A collider's shape in its own local terms, before the transform's scale: what a collider
// component hands to the backend.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};   // box edge lengths
    float radius = 0.5f;  // sphere, capsule, controller
    float height = 2.0f;  // capsule, controller: total height including the caps
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;
};

}  // namespace shadeon::detail
