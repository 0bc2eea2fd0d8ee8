/*
 * Crouching advances by repeated calls that each close part of the gap still left to the target,
 * with no state kept between calls; the head-room query only reads and moves nothing.
 */
#include "player/CrouchSteps.h"

#include <algorithm>

#include "core/Transform.h"
#include "core/World.h"
#include "math/Scalar.h"
#include "physics/CharacterController.h"
#include "physics/PhysicsWorld.h"

namespace shadeon::game {

using namespace shadeon;

namespace {
float ease(float a, float b, float speed) {
    // The weight applies to the remaining gap: speed 0.5 gives 0.75 - 0.25 = 0.5, halving it per
    // call, while 1 or more lands at once.
    const float t = clamp01(speed);
    return a + (b - a) * (3 * t * t - 2 * t * t * t);
}

// The capsule the controller really has: never shorter than its two caps.
float shapeHeight(const CharacterController& c) { return std::max(c.height(), 2 * c.radius()); }
}  // namespace

void crouchEaseStep(float speed, Transform* playerObj, Transform* mainObj, CharacterController* contr, float mainToPos,
                    float contrSizeTo) {
    if (mainObj && mainObj->localPosition().y != mainToPos)
        mainObj->setLocalPosition({0, ease(mainObj->localPosition().y, mainToPos, speed), 0});

    if (contr && contr->height() != contrSizeTo) {
        // Must be read before setHeight, or the change would come out as 0.
        const float oldShape = shapeHeight(*contr);
        const float next = ease(contr->height(), contrSizeTo, speed);
        contr->setHeight(next);
        // With radius 0.5, going from height 2 to 0.8 shrinks the capsule only to 1, so playerObj
        // drops 0.5, not 0.6.
        if (next > 0 && playerObj) playerObj->translate({0, (shapeHeight(*contr) - oldShape) / 2, 0}, Space::World);
    }
}

bool crouchHeadRoomBlocked(Transform* playerObj, CharacterController* contr) {
    if (!playerObj || !contr) return false;
    PhysicsWorld* physics = playerObj->world().tryService<PhysicsWorld>();
    if (!physics) return false;
    RayHit hit;
    return physics->sphereCast(playerObj->position(), contr->radius(), Vec3::up(), hit, contr->height(),
                               PhysicsWorld::kDefaultRaycastLayers, TriggerHits::Ignore);
}

}  // namespace shadeon::game
