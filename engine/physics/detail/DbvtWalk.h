#pragma once
// Walks over Bullet's broadphase trees with a reusable stack: along a ray, nearest boxes first,
// pruned by the nearest hit found so far; or over the boxes that overlap a box.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "math/Vec3.h"

namespace shadeon::detail {

class DbvtWalk {
public:
    // Calls visit(proxy) for every leaf box the ray enters before `reach`; visit returns the
    // (possibly shorter) reach. [Limit: dir of unit length]
    // `also`, when given, is a second broadphase walked together with the first.
    template <class Visit>
    void ray(const btDbvtBroadphase& broadphase, Vec3 origin, Vec3 dir, float reach, Visit&& visit,
             const btDbvtBroadphase* also = nullptr) {
        const btVector3 o(origin.x, origin.y, origin.z);
        btVector3 inv;
        for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0 ? btScalar(1e18) : 1 / dir[i];
        rayStack_.clear();
        float t = 0;
        // Every tree on one stack, nearest on top, so the nearest hit of any prunes the others.
        for (const btDbvtBroadphase* phase : {&broadphase, also})
            if (phase)
                for (const btDbvt& set : phase->m_sets)
                    if (set.m_root && enters(o, inv, set.m_root->volume, reach, t)) rayStack_.emplace_back(set.m_root, t);
        std::sort(rayStack_.begin(), rayStack_.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        while (!rayStack_.empty()) {
            const auto [node, enter] = rayStack_.back();
            rayStack_.pop_back();
            if (enter > reach) continue;
            if (node->isleaf()) {
                reach = visit(static_cast<const btBroadphaseProxy*>(node->data), reach);
                continue;
            }
            float t0 = 0, t1 = 0;
            const bool h0 = enters(o, inv, node->childs[0]->volume, reach, t0);
            const bool h1 = enters(o, inv, node->childs[1]->volume, reach, t1);
            if (h0 && h1) {
                // The nearer child goes on top.
                if (t0 <= t1) {
                    rayStack_.emplace_back(node->childs[1], t1);
                    rayStack_.emplace_back(node->childs[0], t0);
                } else {
                    rayStack_.emplace_back(node->childs[0], t0);
                    rayStack_.emplace_back(node->childs[1], t1);
                }
            } else if (h0) {
                rayStack_.emplace_back(node->childs[0], t0);
            } else if (h1) {
                rayStack_.emplace_back(node->childs[1], t1);
            }
        }
    }

    // Whether a tree box overlaps [min, max] (touching counts), as box() tests it.
    static bool overlaps(const btDbvtVolume& v, const btVector3& min, const btVector3& max) {
        const btVector3& lo = v.Mins();
        const btVector3& hi = v.Maxs();
        return !(lo.x() > max.x() || hi.x() < min.x() || lo.y() > max.y() || hi.y() < min.y() || lo.z() > max.z() ||
                 hi.z() < min.z());
    }

    // Calls visit(proxy, box) for every leaf box overlapping [min, max], in the trees' order.
    template <class Visit>
    void box(const btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max, Visit&& visit) {
        boxStack_.clear();
        for (const btDbvt& set : broadphase.m_sets)
            if (set.m_root) boxStack_.push_back(set.m_root);
        while (!boxStack_.empty()) {
            const btDbvtNode* node = boxStack_.back();
            boxStack_.pop_back();
            if (!overlaps(node->volume, min, max)) continue;
            if (node->isleaf()) {
                visit(static_cast<const btBroadphaseProxy*>(node->data), node->volume);
            } else {
                boxStack_.push_back(node->childs[0]);
                boxStack_.push_back(node->childs[1]);
            }
        }
    }

private:
    static bool enters(const btVector3& o, const btVector3& inv, const btDbvtVolume& v, float reach, float& t) {
        float lo = 0, hi = reach;
        for (int i = 0; i < 3; ++i) {
            float a = (v.Mins()[i] - o[i]) * inv[i];
            float b = (v.Maxs()[i] - o[i]) * inv[i];
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
            if (lo > hi) return false;
        }
        t = lo;
        return true;
    }

    std::vector<std::pair<const btDbvtNode*, float>> rayStack_;
    std::vector<const btDbvtNode*> boxStack_;
};

}  // namespace shadeon::detail
