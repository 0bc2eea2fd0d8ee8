#pragma once
// The 2D polygon tests of Detour's queries, operation for operation as Detour computes them, so
// our query paths give the same answers to the bit (on a build that rounds as Detour's does).
// Inline here, where Detour's own are calls into its library. Points are [x, y, z]; the tests
// use x and z.

namespace shadeon::detail::polymath {

// Squared distance in xz from `pt` to the segment p-q, and where along it (0..1) the nearest
// point lies.
inline float distancePtSegSqr2D(const float* pt, const float* p, const float* q, float& t) {
    const float pqx = q[0] - p[0];
    const float pqz = q[2] - p[2];
    float dx = pt[0] - p[0];
    float dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    if (d > 0) t /= d;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

// Whether `pt` lies inside the polygon of `count` points (crossing count in xz).
inline bool pointInPolygon(const float* pt, const float* verts, int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) && (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
    }
    return inside;
}

// pointInPolygon, and for each edge j (from point j to j + 1) the squared distance to `pt` and
// where along it the nearest point lies.
inline bool distancePtPolyEdgesSqr(const float* pt, const float* verts, int count, float* ed, float* et) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) && (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        ed[j] = distancePtSegSqr2D(pt, vj, vi, et[j]);
    }
    return inside;
}

// The height of triangle a-b-c under or over `p`; false when `p` is outside it in xz or the
// triangle is degenerate there.
inline bool closestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h) {
    constexpr float kEps = 1e-6f;
    const float v0[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float v1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v2[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    float denom = v0[0] * v1[2] - v0[2] * v1[0];
    if (__builtin_fabsf(denom) < kEps) return false;
    float u = v1[2] * v2[0] - v1[0] * v2[2];
    float v = v0[0] * v2[2] - v0[2] * v2[0];
    if (denom < 0) {
        denom = -denom;
        u = -u;
        v = -v;
    }
    if (u >= 0.0f && v >= 0.0f && (u + v) <= denom) {
        h = a[1] + (v0[1] * u + v1[1] * v) / denom;
        return true;
    }
    return false;
}

inline void lerp(float* out, const float* a, const float* b, float t) {
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

}  // namespace shadeon::detail::polymath
