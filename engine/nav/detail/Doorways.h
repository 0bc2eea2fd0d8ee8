#pragma once
// The ground plan of door leaves: where a leaf box stands, and whether a leaf still fills the
// doorway it filled when the mesh was built.
#include "math/Mat4.h"
#include "math/Vec3.h"
#include "nav/NavGeometry.h"

namespace shadeon::detail {

// A box seen from above: a rectangle across x-z around (cx, cz), half `hu` along the unit axis
// (ux, uz) and half `hv` along (vx, vz), and the heights the box spans. [Unit: m, world]
struct Footprint {
    float cx = 0, cz = 0;
    float ux = 1, uz = 0, hu = 0;
    float vx = 0, vz = 1, hv = 0;
    float minY = 0, maxY = 0;

    // Distance across the ground from (x, z) to the rectangle; 0 inside.
    float distance(float x, float z) const;
    // The rectangle grown by `margin` on every side, as four x, y, z corners (y = minY).
    void corners(float margin, float out[12]) const;
};

// The footprint of a box of full edge lengths `size` around local `center`, placed by `toWorld`
// (turned about the vertical only, as doors are).
Footprint footprintOf(const Mat4& toWorld, Vec3 center, Vec3 size);

// Whether `leaf`, now placed by `leafNow`, still closes the doorway it filled when the mesh was
// built (placed by leaf.leafToWorld). The doorway's line is the long middle line of the leaf's
// largest box as built; an agent of `agentRadius` passes where a point of that line, at least an
// agent radius from both of its ends (the door jambs), lies an agent radius or more from every
// box of the leaf as it stands now. A leaf without boxes closes nothing.
bool leafCloses(const NavGeometry::DoorLeaf& leaf, const Mat4& leafNow, float agentRadius);

}  // namespace shadeon::detail
