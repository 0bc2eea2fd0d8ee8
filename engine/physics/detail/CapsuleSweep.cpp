#include "physics/detail/CapsuleSweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/detail/RayShapes.h"

namespace shadeon::detail {

namespace {

constexpr float kTouch = 1e-4f;
constexpr float kUpright = 1.0f - 1e-5f;

Vec3 clampBox(Vec3 p, Vec3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// A centre already touching something: blocked when moving into it (along -normal).
bool startContact(Vec3 dir, Vec3 normal, float& distance) {
    if (Vec3::dot(dir, normal) >= -1e-6f) return false;
    distance = 0;
    return true;
}

// Ray against a vertical segment (centre +- halfSegment along y) rounded by radius.
bool rayUprightCapsule(Vec3 origin, Vec3 dir, float maxDistance, Vec3 centre, float halfSegment, float radius,
                       float& distance, Vec3& normal) {
    const Vec3 closest = centre + Vec3{0, std::clamp(origin.y - centre.y, -halfSegment, halfSegment), 0};
    const Vec3 away = origin - closest;
    const float length = away.length();
    if (length - radius <= kTouch) {
        normal = length > 1e-6f ? away / length : -dir;
        return startContact(dir, normal, distance);
    }
    return rayCapsule(origin, dir, maxDistance, centre, Vec3::up(), halfSegment, radius, distance, normal);
}

}  // namespace

bool rayRoundedBox(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& h, float r, float& distance,
                   Vec3& normal) {
    const Vec3 inner = clampBox(origin, h);
    const Vec3 away = origin - inner;
    const float length = away.length();
    if (length - r <= kTouch) {
        if (length > 1e-6f) {
            normal = away / length;
        } else {
            // The centre is inside the inner box: out through the nearest face.
            int axis = 0;
            float best = -INFINITY;
            for (int i = 0; i < 3; ++i) {
                const float gap = std::fabs(origin[i]) - h[i];
                if (gap > best) best = gap, axis = i;
            }
            normal = Vec3{};
            normal[axis] = origin[axis] < 0 ? -1.0f : 1.0f;
        }
        return startContact(dir, normal, distance);
    }

    // Faces: the box grown by r. Entering through the middle of a face is the answer.
    const Vec3 grown = h + Vec3{r, r, r};
    const bool insideGrown = std::fabs(origin.x) < grown.x && std::fabs(origin.y) < grown.y && std::fabs(origin.z) < grown.z;
    if (!insideGrown) {
        float enter = 0;
        Vec3 faceNormal;
        if (!rayAlignedBox(origin, dir, maxDistance, grown, enter, faceNormal)) return false;
        const Vec3 p = origin + dir * enter;
        bool onFace = true;
        for (int i = 0; i < 3; ++i)
            if (faceNormal[i] == 0 && std::fabs(p[i]) > h[i]) onFace = false;
        if (onFace) {
            distance = enter;
            normal = faceNormal;
            return true;
        }
    }
    // Near an edge or a corner: the rounded edges (their caps are the rounded corners). An edge
    // whose bounding box the ray enters only beyond the best entry so far cannot do better. That
    // box is, along the edge, the grown box's slab, and across, the slabs of width 2r around the
    // two faces the edge joins: where the ray is within each slab is worked out once.
    struct Span {
        float enter = -INFINITY, exit = INFINITY;
    };
    const float slack = 1e-4f;  // keeps rounding in the box test from dropping a grazing edge
    auto span = [&](int i, float lo, float hi) {
        Span out;
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < lo || origin[i] > hi) out = {INFINITY, -INFINITY};
            return out;
        }
        const float inv = 1 / dir[i];
        float t1 = (lo - origin[i]) * inv, t2 = (hi - origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        return Span{t1, t2};
    };
    Span spans[3], side[3][2];
    for (int i = 0; i < 3; ++i) {
        spans[i] = span(i, -h[i] - r - slack, h[i] + r + slack);
        side[i][0] = span(i, -h[i] - r - slack, -h[i] + r + slack);
        side[i][1] = span(i, h[i] - r - slack, h[i] + r + slack);
    }
    bool found = false;
    float best = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        Vec3 along;
        along[axis] = 1;
        for (int ia = 0; ia < 2; ++ia)
            for (int ib = 0; ib < 2; ++ib) {
                const float sa = ia ? 1.0f : -1.0f, sb = ib ? 1.0f : -1.0f;
                Vec3 centre;
                centre[a] = sa * h[a];
                centre[b] = sb * h[b];
                const float enter = std::max({0.0f, spans[axis].enter, side[a][ia].enter, side[b][ib].enter});
                const float exit = std::min({best + 1e-4f, spans[axis].exit, side[a][ia].exit, side[b][ib].exit});
                if (enter > exit) continue;
                float t = 0;
                Vec3 n;
                if (rayCapsule(origin, dir, best, centre, along, h[axis], r, t, n) && (!found || t < best)) {
                    found = true;
                    best = t;
                    normal = n;
                }
            }
    }
    if (found) distance = best;
    return found;
}

bool sweptExactly(const Geometry& g) {
    switch (g.kind) {
        case ShapeKind::Box:
            return !(g.axisRise < kUpright);
        case ShapeKind::Sphere:
            return true;
        case ShapeKind::Capsule:
        case ShapeKind::Controller:
            return !(std::fabs(g.axisRise) < kUpright);
        default:
            return false;
    }
}

SweepOutcome sweepUprightCapsule(const Geometry& g, const Vec3& centre, float halfSegment, float radius,
                                 const Vec3& dir, float length, SweepContact& out) {
    if (!sweptExactly(g)) return SweepOutcome::Unsupported;
    switch (g.kind) {
        case ShapeKind::Box: {
            const Vec3 o = g.toLocal * (centre - g.centre);
            const Vec3 d = g.toLocal * dir;
            const Vec3 h{g.halfExtents.x, g.halfExtents.y + halfSegment, g.halfExtents.z};
            float t = 0;
            Vec3 n;
            if (!rayRoundedBox(o, d, length, h, radius, t, n)) return SweepOutcome::Miss;
            const Vec3 q = o + d * t;
            const Vec3 onBox{std::clamp(q.x, -h.x, h.x), std::clamp(q.y, -g.halfExtents.y, g.halfExtents.y),
                             std::clamp(q.z, -h.z, h.z)};
            out.distance = t;
            out.normal = g.rotation * n;
            out.point = g.centre + g.rotation * onBox;
            return SweepOutcome::Hit;
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
        case ShapeKind::Controller: {
            float otherHalf = 0;
            if (g.kind != ShapeKind::Sphere) otherHalf = g.halfSegment;
            float t = 0;
            Vec3 n;
            if (!rayUprightCapsule(centre, dir, length, g.centre, halfSegment + otherHalf, radius + g.radius, t, n))
                return SweepOutcome::Miss;
            const Vec3 at = centre + dir * t;
            const Vec3 onAxis = g.centre + Vec3{0, std::clamp(at.y - g.centre.y, -otherHalf, otherHalf), 0};
            out.distance = t;
            out.normal = n;
            out.point = onAxis + n * g.radius;
            return SweepOutcome::Hit;
        }
        default:
            return SweepOutcome::Unsupported;
    }
}

}  // namespace shadeon::detail
