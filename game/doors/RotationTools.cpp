/*
 * Turns an object about the vertical axis over time. Rotate works out both end rotations up front
 * and hands them to a coroutine, which blends between them with Lerp once a frame until its timer
 * is done.
 */
#include "doors/RotationTools.h"

#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "doors/DoorMoveTimer.h"
#include "math/Curve.h"

namespace shadeon::game {

namespace OrrinDoorSystem {

using shadeon::Quat;

Quat RotationTools::Lerp(Quat p, Quat q, float t, bool shortWay) {
    // A quaternion and its negation are the same rotation, so this changes the path of the blend
    // but not its start.
    if (shortWay && Quat::dot(p, q) < 0) p = {-p.x, -p.y, -p.z, -p.w};
    const float s = 1 - t;
    return {s * p.x + t * q.x, s * p.y + t * q.y, s * p.z + t * q.z, s * p.w + t * q.w};
}

namespace {
shadeon::Routine rotateRoutine(shadeon::Ref<shadeon::SceneObject> door, Quat from, Quat to, float speed,
                               bool shortestWay) {
    static const shadeon::Curve ease = shadeon::Curve::easeInOut(0, 0, 1, 1);
    DoorMoveTimer timer(speed);
    // The reference is tested again after every suspension, since the object may be destroyed
    // between frames.
    while (door && !timer.done()) {
        const float f = timer.advance(door->world().time().frameTime());
        door->transform().setRotation(RotationTools::Lerp(from, to, ease.evaluate(f), shortestWay));
        co_await shadeon::nextFrame();
    }
}
}  // namespace

shadeon::Routine RotationTools::Rotate(shadeon::SceneObject& door, float StartAngle, float EndAngle, float Speed,
                                       bool EngineConvention, float Offset, bool ShortestWay) {
    const Quat offset = yaw(Offset);
    // The sign applies to the angles but not to Offset: angles 0 and 90 with Offset 90 and
    // EngineConvention false turn from yaw 90 to yaw 0.
    const float sign = EngineConvention ? 1.0f : -1.0f;
    return rotateRoutine(&door, yaw(sign * StartAngle) * offset, yaw(sign * EndAngle) * offset, Speed, ShortestWay);
}

}  // namespace OrrinDoorSystem

}  // namespace shadeon::game
