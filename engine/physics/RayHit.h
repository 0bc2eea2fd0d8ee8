#pragma once
#include "math/Vec3.h"

namespace shadeon {

class Collider;
class RigidBody;
class Transform;

// The nearest contact of a ray cast or a sphere or capsule sweep.
struct RayHit {
    Vec3 point;          // where the ray (or the swept shape) touches the collider [Unit: m, world]
    Vec3 normal;         // unit surface normal at the point, facing the ray
    float distance = 0;  // from the origin along the direction to the hit [Unit: m]
    Collider* collider = nullptr;
    // The rigid body the collider moves with, or null for a static collider.
    RigidBody* rigidBody = nullptr;
    // The transform of that rigid body's object when there is one, else the collider's own: the
    // thing that was hit, as one moving unit.
    Transform* transform = nullptr;
    // The triangle of a mesh collider that was hit (index of its first corner / 3); -1 otherwise.
    int triangleIndex = -1;
};

}  // namespace shadeon
