#pragma once
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon::detail {

// Exact ray tests against the primitive shapes, in world space. Each returns the distance along
// the unit direction `dir` to the first entry into the shape within [0, maxDistance], and the
// outward normal there. A ray whose origin lies inside the shape reports nothing.

bool rayBox(Vec3 origin, Vec3 dir, float maxDistance, Vec3 centre, Quat rotation, Vec3 halfExtents, float& distance,
            Vec3& normal);
// The same in the box's own frame: `o` and `d` relative to its centre, its faces along the axes.
bool rayAlignedBox(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& halfExtents, float& distance,
                   Vec3& normal);
bool raySphere(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& centre, float radius,
               float& distance, Vec3& normal);
// A capsule whose cap centres lie at centre +- axis * halfSegment. [Limit: axis of unit length]
bool rayCapsule(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& centre, const Vec3& axis,
                float halfSegment, float radius, float& distance, Vec3& normal);

}  // namespace shadeon::detail
