#pragma once
// Walks over Bullet's broadphase trees with a reusable stack: along a ray, nearest boxes first,
// pruned by the nearest hit found so far; or over the boxes that overlap a box.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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
        Slabs o{{origin.x, origin.y, origin.z, 0}}, inv{};
        for (int i = 0; i < 3; ++i) inv.v[i] = dir[i] == 0 ? btScalar(1e18) : 1 / dir[i];
        // The stack lives in locals while walking (the visitor cannot then make the compiler
        // reload it after every call); it grows by doubling when a deep tree needs it.
        if (rayStack_.size() < 64) rayStack_.resize(64);
        Step* base = rayStack_.data();
        size_t top = 0;
        float t = 0;
        // Every tree on one stack, nearest on top, so the nearest hit of any prunes the others.
        for (const btDbvtBroadphase* phase : {&broadphase, also})
            if (phase)
                for (const btDbvt& set : phase->m_sets)
                    if (set.m_root && enters(o, inv, set.m_root->volume, reach, t)) base[top++] = {set.m_root, t};
        std::sort(base, base + top, [](const Step& a, const Step& b) { return a.enter > b.enter; });
        while (top > 0) {
            const Step step = base[--top];
            if (step.enter > reach) continue;
            const btDbvtNode* node = step.node;
            if (node->isleaf()) {
                reach = visit(static_cast<const btBroadphaseProxy*>(node->data), reach);
                continue;
            }
            if (top + 2 > rayStack_.size()) {
                rayStack_.resize(rayStack_.size() * 2);
                base = rayStack_.data();
            }
            float t0 = 0, t1 = 0;
            const bool h0 = enters(o, inv, node->childs[0]->volume, reach, t0);
            const bool h1 = enters(o, inv, node->childs[1]->volume, reach, t1);
            if (h0 && h1) {
                // The nearer child goes on top.
                if (t0 <= t1) {
                    base[top++] = {node->childs[1], t1};
                    base[top++] = {node->childs[0], t0};
                } else {
                    base[top++] = {node->childs[0], t0};
                    base[top++] = {node->childs[1], t1};
                }
            } else if (h0) {
                base[top++] = {node->childs[0], t0};
            } else if (h1) {
                base[top++] = {node->childs[1], t1};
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
    // Three lanes of a ray's origin or inverse direction (the fourth is 0).
    struct alignas(16) Slabs {
        float v[4];
    };

    // Whether the ray enters the box before `reach`; t is where (0 when it starts inside).
    static bool enters(const Slabs& o, const Slabs& inv, const btDbvtVolume& v, float reach, float& t) {
#if defined(__SSE2__)
        // All three slabs at once: the same products as below, so the same answers.
        const __m128 origin = _mm_load_ps(o.v), scale = _mm_load_ps(inv.v);
        const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(v.Mins().m_floats), origin), scale);
        const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(v.Maxs().m_floats), origin), scale);
        const __m128 near = _mm_min_ps(a, b), far = _mm_max_ps(a, b);
        __m128 lo = _mm_max_ss(_mm_max_ss(near, _mm_set_ss(0)), _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 1, 1, 1)));
        lo = _mm_max_ss(lo, _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 2, 2, 2)));
        __m128 hi = _mm_min_ss(_mm_min_ss(far, _mm_set_ss(reach)), _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 1, 1, 1)));
        hi = _mm_min_ss(hi, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 2, 2, 2)));
        const float enter = _mm_cvtss_f32(lo);
        if (enter > _mm_cvtss_f32(hi)) return false;
        t = enter;
        return true;
#else
        float lo = 0, hi = reach;
        for (int i = 0; i < 3; ++i) {
            float a = (v.Mins()[i] - o.v[i]) * inv.v[i];
            float b = (v.Maxs()[i] - o.v[i]) * inv.v[i];
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
            if (lo > hi) return false;
        }
        t = lo;
        return true;
#endif
    }

    struct Step {
        const btDbvtNode* node;
        float enter;
    };
    std::vector<Step> rayStack_;
    std::vector<const btDbvtNode*> boxStack_;
};

}  // namespace shadeon::detail
