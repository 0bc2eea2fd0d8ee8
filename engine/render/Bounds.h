#pragma once
#include "math/Vec3.h"

namespace shadeon {

// Axis-aligned box by its centre and half size. [Unit: m]
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis [Limit: >= 0]

    static constexpr Bounds fromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr Vec3 size() const { return extents * 2.0f; }
    // Closed box: points on the faces are inside.
    constexpr bool contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the box to hold p.
    constexpr void encapsulate(Vec3 p) { *this = fromMinMax(Vec3::min(min(), p), Vec3::max(max(), p)); }
    constexpr bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace shadeon
