#pragma once
#include <cmath>

#include "math/Mat4.h"
#include "render/Bounds.h"

namespace shadeon::detail {

// The six planes of a view-projection matrix's clip volume (NDC z in [-1, 1]), pointing inwards.
class Frustum {
public:
    explicit Frustum(const Mat4& m) {
        const Vec4 r0 = m.getRow(0), r1 = m.getRow(1), r2 = m.getRow(2), r3 = m.getRow(3);
        const Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const Vec4 p = planes[i];
            const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            const float s = len > 0 ? 1 / len : 0;
            planes_[i][0] = p.x * s;
            planes_[i][1] = p.y * s;
            planes_[i][2] = p.z * s;
            planes_[i][3] = p.w * s;
        }
    }
    // False only when the box lies wholly outside one of the planes.
    bool overlaps(const Bounds& b) const {
        for (const auto& p : planes_) {
            const float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
            const float r = std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
            if (d + r < 0) return false;
        }
        return true;
    }

private:
    float planes_[6][4];
};

}  // namespace shadeon::detail
