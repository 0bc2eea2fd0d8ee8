#pragma once
// Walks over Bullet's broadphase trees with a reusable stack, over the boxes that overlap a box.
// (Ray casts and controller moves walk the query trees instead: QueryWalk.)
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace shadeon::detail {

class DbvtWalk {
public:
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
    std::vector<const btDbvtNode*> boxStack_;
};

}  // namespace shadeon::detail
