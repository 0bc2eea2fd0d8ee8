/*
 * Decides overlap by comparing a squared distance with a squared reach. Round shapes are reduced
 * to a vertical segment and a radius, so two of them, or one and an upright box, need only
 * per-axis gaps. overlapUpright sorts the pair into one of these cases and answers Unsupported
 * when neither fits.
 */
#include "physics/detail/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace shadeon::detail {

namespace {

constexpr float kUpright = 1.0f - 1e-5f;

// A round shape as a vertical segment (centre +- half along y) and a radius.
struct Round {
    Vec3 centre;
    float half = 0;
    float radius = 0;
};

bool roundOf(const Geometry& g, Round& out) {
    switch (g.kind) {
        case ShapeKind::Sphere:
            out = {g.centre, 0, g.radius};
            return true;
        case ShapeKind::Capsule:
        case ShapeKind::Controller: {
            // The sign is dropped because a capsule turned upside down fills the same space.
            if (std::fabs(g.axisRise) < kUpright) return false;
            out = {g.centre, g.halfSegment, g.radius};
            return true;
        }
        default:
            return false;
    }
}

// How far apart two intervals [a0, a1] and [b0, b1] are (0 when they meet).
float gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

bool roundRound(const Round& a, const Round& b) {
    const float dx = a.centre.x - b.centre.x, dz = a.centre.z - b.centre.z;
    const float dy = gap(a.centre.y - a.half, a.centre.y + a.half, b.centre.y - b.half, b.centre.y + b.half);
    const float reach = a.radius + b.radius;
    return dx * dx + dy * dy + dz * dz < reach * reach;
}

bool roundBox(const Round& r, const Geometry& box, float rounding) {
    if (box.axisRise < kUpright) return false;
    const Vec3 o = box.toLocal * (r.centre - box.centre);
    // The margin moves from the box to the reach, which rounds the box's edges. With half extents
    // 1, rounding 0.04 and a sphere of radius 0.5 at x = 1.4, dx is 0.44 against a reach of 0.54,
    // so they overlap.
    const Vec3 h = box.halfExtents - Vec3{rounding, rounding, rounding};
    // Turned about the vertical only, the segment stays vertical in the box's frame.
    const float dx = std::max(0.0f, std::fabs(o.x) - h.x);
    const float dz = std::max(0.0f, std::fabs(o.z) - h.z);
    const float dy = gap(o.y - r.half, o.y + r.half, -h.y, h.y);
    const float reach = r.radius + rounding;
    return dx * dx + dy * dy + dz * dz < reach * reach;
}

}  // namespace

OverlapAnswer overlapUpright(const Geometry& a, float aBoxRounding, const Geometry& b, float bBoxRounding) {
    Round ra, rb;
    const bool roundA = roundOf(a, ra), roundB = roundOf(b, rb);
    if (roundA && roundB) return roundRound(ra, rb) ? OverlapAnswer::Yes : OverlapAnswer::No;
    // Tested before roundBox is called, since its false for a tilted box would come out as No
    // instead of Unsupported.
    const bool boxA = a.kind == ShapeKind::Box && a.axisRise >= kUpright;
    const bool boxB = b.kind == ShapeKind::Box && b.axisRise >= kUpright;
    if (roundA && boxB) return roundBox(ra, b, bBoxRounding) ? OverlapAnswer::Yes : OverlapAnswer::No;
    if (roundB && boxA) return roundBox(rb, a, aBoxRounding) ? OverlapAnswer::Yes : OverlapAnswer::No;
    return OverlapAnswer::Unsupported;
}

}  // namespace shadeon::detail
