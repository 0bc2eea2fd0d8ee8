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
    int axis = 1;           // capsule axis in the shape's frame (boxes keep 1: their y axis)
    // Worked out from the pose by setPose, so the many sweeps between two placements do not:
    Quat toLocal = Quat::identity().inverse();  // rotation.inverse(): world to the shape's frame
    float axisRise = 1;  // (rotation * the unit axis).y: 1 when the axis points straight up

    // Places the shape; `kind` and `axis` must be set first.
    void setPose(Vec3 at, Quat turn) {
        centre = at;
        rotation = turn;
        toLocal = turn.inverse();
        Vec3 unit;
        unit[axis] = 1;
        axisRise = (turn * unit).y;
    }
};

}  // namespace shadeon::detail
