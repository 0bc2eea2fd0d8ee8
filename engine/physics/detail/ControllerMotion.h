#pragma once
#include <vector>

#include "math/Vec3.h"
#include "physics/CollisionFlags.h"

namespace shadeon::detail {

// What the motion planner asks of the world. Implemented over Bullet by the backend, and by
// simple fakes in reasoning about the algorithm.
class MotionQueries {
public:
    struct Hit {
        float distance = 0;      // along the sweep to first contact [Unit: m]
        Vec3 point;              // contact point
        Vec3 normal;             // unit normal facing the capsule
        const void* target = nullptr;  // what was touched (opaque to the planner)
    };
    virtual ~MotionQueries() = default;
    // Sweeps the controller's capsule, centred at `centre`, along unit `dir` up to `length`; the
    // nearest blocking contact. Contacts the capsule already touches and moves away from are not
    // reported.
    virtual bool sweep(const Vec3& centre, const Vec3& dir, float length, Hit& hit) = 0;
    // The normal of the surface straight below `from` within `length`, or false when nothing is
    // there. Used to tell the top of a ledge from its edge.
    virtual bool groundNormal(Vec3 from, float length, Vec3& normal) = 0;
};

struct MotionShape {
    float radius = 0.5f;
    float halfHeight = 1.0f;  // capsule centre to its lowest point
    float slopeLimit = 45.0f;  // [Unit: degrees]
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
};

struct MotionContact {
    const void* target = nullptr;
    Vec3 point, normal, moveDirection;
    float moveLength = 0;
};

struct MotionResult {
    Vec3 end;  // capsule centre after the move
    CollisionFlags flags = CollisionFlags::None;
    std::vector<MotionContact> contacts;
};

// Plans one controller move from `start` (capsule centre) by `offset`: collide-and-slide in an
// up pass, a sideways pass and a down pass, stepping up onto ledges when moving sideways on the
// ground. The down pass keeps a slide down too-steep ground only when it ends on walkable
// ground. `grounded` is whether the previous move ended on the ground (only then does it step).
MotionResult planMove(MotionQueries& world, const MotionShape& shape, Vec3 start, Vec3 offset, bool grounded);

}  // namespace shadeon::detail
