#pragma once
#include "math/Quat.h"
#include "math/Vec3.h"
#include "physics/detail/ShapeDesc.h"

namespace shadeon::detail {

// Where a collider's shape is in the world (scale applied), for the exact ray tests and
// controller sweeps.
struct Geometry {
    ShapeKind kind = ShapeKind::Empty;
    Vec3 centre;
    Quat rotation;
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between the cap centres
    int axis = 1;           // capsule axis in the shape's frame
};

}  // namespace shadeon::detail
