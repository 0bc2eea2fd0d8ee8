/*
 * Finds where a ray first enters a box, sphere or capsule, with the outward normal there. Boxes
 * share one slab test in the box's own frame; a capsule is split into a cylinder and two raySphere
 * calls. Each test first rejects an origin strictly inside the shape, and writes distance and
 * normal only when it returns true, so a miss leaves the caller's values alone.
 */
#include "physics/detail/RayShapes.h"

#include <cmath>
#include <utility>

namespace shadeon::detail {

namespace {

// The ray against a box in its own frame, written once for rayBox and rayAlignedBox to inline.
[[gnu::always_inline]] inline bool slabEntry(Vec3 o, Vec3 d, float maxDistance, Vec3 halfExtents, float& distance,
                                             Vec3& normal) {
    if (std::fabs(o.x) < halfExtents.x && std::fabs(o.y) < halfExtents.y && std::fabs(o.z) < halfExtents.z)
        return false;  // starts inside
    // Keeps the latest entry and the earliest exit over the three slabs; the ray misses once the
    // entry comes after the exit. From (-3, 0, 0) along +x with half extents 1, x gives t1 = 2 and
    // t2 = 4, so the distance is 2 and the normal (-1, 0, 0).
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = halfExtents[i];
        // Dividing by so small a component could give infinity or NaN, so position alone decides:
        // outside the slab is a miss, otherwise this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        float s = -1;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            side = s;
        }
        if (t2 < tFar) tFar = t2;
        if (tNear > tFar) return false;
    }
    // axis is still -1 when all components of d were near zero; a negative tNear puts the box
    // behind the origin.
    if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
    normal = Vec3{};
    normal[axis] = side;
    distance = tNear;
    return true;
}

}  // namespace

bool rayBox(Vec3 origin, Vec3 dir, float maxDistance, Vec3 centre, Quat rotation, Vec3 halfExtents, float& distance,
            Vec3& normal) {
    const Quat toLocal = rotation.inverse();
    Vec3 n;
    if (!slabEntry(toLocal * (origin - centre), toLocal * dir, maxDistance, halfExtents, distance, n)) return false;
    normal = rotation * n;
    return true;
}

bool rayAlignedBox(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& halfExtents, float& distance,
                   Vec3& normal) {
    return slabEntry(o, d, maxDistance, halfExtents, distance, normal);
}

bool raySphere(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& centre, float radius,
               float& distance, Vec3& normal) {
    const Vec3 m = origin - centre;
    const float c = m.lengthSquared() - radius * radius;
    if (c < 0) return false;  // starts inside
    const float b = Vec3::dot(m, dir);
    if (b > 0) return false;  // outside and pointing away
    // The quadratic's leading term is 1 because dir has unit length. Head-on from 5 units at
    // radius 1: c = 24, b = -5, disc = 1, t = 4.
    const float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxDistance) return false;
    distance = t;
    normal = (m + dir * t) / radius;
    return true;
}

bool rayCapsule(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& centre, const Vec3& axis,
                float halfSegment, float radius, float& distance, Vec3& normal) {
    const Vec3 o = origin - centre;
    const float along = Vec3::dot(o, axis);
    const float clamped = along < -halfSegment ? -halfSegment : (along > halfSegment ? halfSegment : along);
    if ((o - axis * clamped).lengthSquared() < radius * radius) return false;  // starts inside

    // The capsule is convex and the union of a cylinder and two balls, so the first entry is the
    // earliest entry into any of them.
    bool found = false;
    float best = maxDistance;
    Vec3 bestNormal;
    const Vec3 oP = o - axis * along;
    // Without the parts along the axis the cylinder becomes a circle. dP is shorter than dir on a
    // slanted ray, hence the division by a; when a is near zero the ray can only enter through a
    // cap.
    const Vec3 dP = dir - axis * Vec3::dot(dir, axis);
    const float a = dP.lengthSquared();
    if (a > 1e-12f) {
        const float b = Vec3::dot(oP, dP);
        const float c = oP.lengthSquared() - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float t = (-b - std::sqrt(disc)) / a;
            if (t >= 0 && t <= best) {
                const Vec3 p = o + dir * t;
                const float h = Vec3::dot(p, axis);
                if (h >= -halfSegment && h <= halfSegment) {
                    found = true;
                    best = t;
                    bestNormal = (p - axis * h) / radius;
                }
            }
        }
    }
    for (float end : {-halfSegment, halfSegment}) {
        float t = 0;
        Vec3 n;
        // best limits the search to nearer hits, while !found still accepts one exactly at
        // maxDistance.
        if (raySphere(origin, dir, best, centre + axis * end, radius, t, n) && (!found || t < best)) {
            found = true;
            best = t;
            bestNormal = n;
        }
    }
    if (!found) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace shadeon::detail
