#pragma once
#include "math/Vec3.h"

namespace shadeon {

class CharacterController;
class Collider;
class RigidBody;
class Transform;

// One contact of a character controller with a collider during a move, reported while the move
// runs (see ControllerContactListener).
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;   // the touched collider's rigid body, or null when static
    Transform* transform = nullptr;   // the touched collider's transform
    Vec3 point;                       // the contact point [Unit: m, world]
    Vec3 normal;                      // unit surface normal at the point, facing the controller
    Vec3 moveDirection;               // unit direction the controller was travelling when it touched
    float moveLength = 0;             // distance travelled in this move before the contact [Unit: m]
};

}  // namespace shadeon
