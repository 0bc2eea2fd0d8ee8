/*
 * Accumulates smoothed mouse motion into two angles and rebuilds the rotations from them each
 * frame. The start-up pose captured in onStart() is the base the angles are applied to, so
 * rotations other code gives the view or the body are overwritten in the next frame.
 */
#include "input/MouseLook.h"

#include "core/SceneObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "math/Scalar.h"

namespace shadeon::game {

using namespace shadeon;

void MouseLook::onStart() {
    const Vec3 e = transform().localEuler();
    // Replaces whatever value the field was loaded with.
    targetDirection = {e.x, e.y};
    if (SceneObject* body = characterBody) {
        const Vec3 b = body->transform().localEuler();
        targetCharacterDirection = {b.x, b.y};
    }
}

void MouseLook::onFrame() {
    const Input& input = world().service<Input>();
    const Quat target = Quat::euler(targetDirection.x, targetDirection.y, 0);
    const Quat bodyTarget = Quat::euler(targetCharacterDirection.x, targetCharacterDirection.y, 0);

    // Scaling by Smoothing here offsets the division below, so smoothing spreads a movement
    // without shrinking it. With axis 1, sensitivity 2 and Smoothing 2 the delta is 4, and the
    // angle gains 2, 1, 0.5 and so on, 4 in total.
    const Vec2 delta{input.axisRaw("Mouse X") * sensitivity.x * Smoothing.x,
                     input.axisRaw("Mouse Y") * sensitivity.y * Smoothing.y};
    // A smoothing below 1 would overshoot: lerp's factor is clamped to 1.
    _smoothMouse.x = lerp(_smoothMouse.x, delta.x, Smoothing.x != 0 ? 1 / Smoothing.x : 1);
    _smoothMouse.y = lerp(_smoothMouse.y, delta.y, Smoothing.y != 0 ? 1 / Smoothing.y : 1);
    _mouseAbsolute.x += _smoothMouse.x;
    _mouseAbsolute.y += _smoothMouse.y;

    if (clampInDegrees.x < 360) _mouseAbsolute.x = clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);

    Transform& t = transform();
    // Pitch turns about the right axis of the start-up pose; that pose itself is multiplied in
    // below.
    t.setLocalRotation(Quat::axisAngle(target * Vec3::right(), -_mouseAbsolute.y));
    // Clamped after use: the limit shows from the next frame.
    if (clampInDegrees.y < 360) _mouseAbsolute.y = clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);
    t.setLocalRotation(t.localRotation() * target);

    if (SceneObject* body = characterBody) {
        Transform& b = body->transform();
        b.setLocalRotation(Quat::axisAngle(b.up(), _mouseAbsolute.x) * bodyTarget);
    } else {
        // Must follow the pitch: the world up axis is converted into the view's local space using
        // the rotation just set, which keeps the yaw about world up however far the view is
        // pitched.
        t.setLocalRotation(t.localRotation() * Quat::axisAngle(t.inverseTransformDirection(Vec3::up()), _mouseAbsolute.x));
    }
}

}  // namespace shadeon::game
