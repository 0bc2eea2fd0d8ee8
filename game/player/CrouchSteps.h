#pragma once
// The two steps both crouch classes share: easing the camera holder and the controller height
// toward their targets, and the head-room test before standing up.

namespace shadeon {
class CharacterController;
class Transform;
}  // namespace shadeon

namespace shadeon::game {

// One easing step: ease(a, b) = a + (b - a) * w with w = 3t^2 - 2t^3, t = speed clamped to 0..1.
// The camera holder's local position becomes (0, ease(its local height, mainToPos), 0); the
// controller height eases toward contrSizeTo and, while the new height is above 0, playerObj
// moves by half the change the capsule actually took, so its bottom stays where it was. A step
// whose objects are missing is left out. [Unit: m]
void crouchEaseStep(float speed, shadeon::Transform* playerObj, shadeon::Transform* mainObj,
                    shadeon::CharacterController* contr, float mainToPos, float contrSizeTo);

// True when a sphere of the controller's radius, swept from playerObj's position straight up over
// the controller's current height, hits a solid collider (trigger volumes block nothing). False
// when an object is missing or the world has no physics.
bool crouchHeadRoomBlocked(shadeon::Transform* playerObj, shadeon::CharacterController* contr);

}  // namespace shadeon::game
