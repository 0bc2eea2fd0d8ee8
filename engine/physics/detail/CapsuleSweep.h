#pragma once
#include "math/Vec3.h"
#include "physics/detail/Geometry.h"

namespace shadeon::detail {

struct SweepContact {
    float distance = 0;  // travelled by the capsule centre [Unit: m]
    Vec3 normal;         // unit, from the obstacle towards the capsule
    Vec3 point;          // on the obstacle's surface
};

enum class SweepOutcome { Miss, Hit, Unsupported };

// Sweeps an upright capsule (cap centres at centre +- halfSegment along y) from `centre` along
// unit `dir` up to `length` against one collider, exactly, when the obstacle is an upright box, a
// sphere, or an upright capsule: the sweep is then a ray cast of the centre against the Minkowski
// sum of the two (a rounded box or a capsule). Other shapes are Unsupported. A capsule that
// already touches the obstacle (within 0.1 mm) hits at distance 0 when moving into it and misses
// when moving away.
// Whether sweepUprightCapsule handles the obstacle (rather than answering Unsupported).
bool sweptExactly(const Geometry& obstacle);

SweepOutcome sweepUprightCapsule(const Geometry& obstacle, const Vec3& centre, float halfSegment, float radius,
                                 const Vec3& dir, float length, SweepContact& out);

// Ray against an axis-aligned box of half extents `h` rounded by radius `r`, in the box's frame;
// touching or inside at the start behaves as above.
bool rayRoundedBox(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& h, float r, float& distance,
                   Vec3& normal);

}  // namespace shadeon::detail
