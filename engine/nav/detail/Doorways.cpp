/*
 * Decides on the ground plane whether a door leaf still blocks its doorway. Each leaf box is
 * flattened to an x-z rectangle with a height span; the largest one as built stands for the
 * doorway, and points along its longer axis are measured against the rectangles at the current
 * pose. A single uncovered point makes the doorway open.
 */
#include "nav/detail/Doorways.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shadeon::detail {

float Footprint::distance(float x, float z) const {
    const float dx = x - cx, dz = z - cz;
    // How far the point lies past each half extent, 0 within it: 0.3 past one and 0.4 past the
    // other gives 0.5.
    const float du = std::max(0.0f, std::abs(dx * ux + dz * uz) - hu);
    const float dv = std::max(0.0f, std::abs(dx * vx + dz * vz) - hv);
    return std::sqrt(du * du + dv * dv);
}

void Footprint::corners(float margin, float out[12]) const {
    const float a = hu + margin, b = hv + margin;
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        out[k * 3] = cx + su[k] * a * ux + sv[k] * b * vx;
        out[k * 3 + 1] = minY;
        out[k * 3 + 2] = cz + su[k] * a * uz + sv[k] * b * vz;
    }
}

Footprint footprintOf(const Mat4& toWorld, Vec3 center, Vec3 size) {
    Footprint f;
    const Vec3 c = toWorld.multiplyPoint3x4(center);
    const Vec3 ex = toWorld.multiplyVector({size.x * 0.5f, 0, 0});
    const Vec3 ey = toWorld.multiplyVector({0, size.y * 0.5f, 0});
    const Vec3 ez = toWorld.multiplyVector({0, 0, size.z * 0.5f});
    f.cx = c.x;
    f.cz = c.z;
    const float lx = std::hypot(ex.x, ex.z), lz = std::hypot(ez.x, ez.z);
    if (lx > 1e-6f) {
        f.ux = ex.x / lx;
        f.uz = ex.z / lx;
    }
    f.hu = lx;
    if (lz > 1e-6f) {
        f.vx = ez.x / lz;
        f.vz = ez.z / lz;
    } else {
        // A box with no depth still needs a second axis, so the first is turned a quarter.
        f.vx = -f.uz;
        f.vz = f.ux;
    }
    f.hv = lz;
    const float up = std::abs(ex.y) + std::abs(ey.y) + std::abs(ez.y);
    f.minY = c.y - up;
    f.maxY = c.y + up;
    return f;
}

bool leafCloses(const NavGeometry::DoorLeaf& leaf, const Mat4& leafNow, float agentRadius) {
    if (leaf.boxes.empty()) return false;
    Footprint main;
    // Starts below zero so that even a box of zero area is chosen.
    float largest = -1;
    for (const auto& b : leaf.boxes) {
        const Footprint f = footprintOf(leaf.leafToWorld * b.toLeaf, b.center, b.size);
        if (f.hu * f.hv > largest) {
            largest = f.hu * f.hv;
            main = f;
        }
    }
    // The doorway's line, from one jamb to the other.
    const bool alongU = main.hu >= main.hv;
    const float half = alongU ? main.hu : main.hv;
    const float ax = alongU ? main.ux : main.vx, az = alongU ? main.uz : main.vz;
    std::vector<Footprint> now;
    now.reserve(leaf.boxes.size());
    for (const auto& b : leaf.boxes) now.push_back(footprintOf(leafNow * b.toLeaf, b.center, b.size));
    const std::size_t count = now.size();

    const float r = std::max(0.0f, agentRadius);
    float from = r - half, to = half - r;
    if (from > to) from = to = 0;  // narrower than an agent: only its middle counts
    constexpr float kStep = 0.05f;
    // With half 0.46 and radius 0.3 the span is 0.32, giving 7 steps and 8 points; past 10 m the
    // cap widens the steps.
    const int samples = std::min(200, static_cast<int>((to - from) / kStep) + 1);
    for (int i = 0; i <= samples; ++i) {
        const float s = samples == 0 ? from : from + (to - from) * static_cast<float>(i) / static_cast<float>(samples);
        const float x = main.cx + ax * s, z = main.cz + az * s;
        bool covered = false;
        // Boxes wholly above or below the doorway do not count. The 0.01 floor lets a box cover
        // points inside it when the radius is 0.
        for (std::size_t k = 0; k < count && !covered; ++k)
            covered = now[k].maxY > main.minY && now[k].minY < main.maxY && now[k].distance(x, z) < std::max(r, 0.01f);
        if (!covered) return false;
    }
    return true;
}

}  // namespace shadeon::detail
