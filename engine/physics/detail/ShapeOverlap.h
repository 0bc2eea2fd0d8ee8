#pragma once
#include "physics/detail/Geometry.h"

namespace shadeon::detail {

enum class OverlapAnswer { No, Yes, Unsupported };

// Whether two placed shapes interpenetrate, exactly and without contact points, when one is
// round (a sphere, or a capsule or controller standing upright) and the other is round too or a
// box turned about the vertical only. `boxRounding` is the box's collision margin: the box counts
// as its inner box (half extents less the margin) grown by the margin, as the physics library's
// contact test sees it. Touching is not overlapping. Other pairs are Unsupported.
OverlapAnswer overlapUpright(const Geometry& a, float aBoxRounding, const Geometry& b, float bBoxRounding);

}  // namespace shadeon::detail
