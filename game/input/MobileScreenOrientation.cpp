/*
 * Turns the accelerometer reading into a lean or drift of a target object. Easing happens twice:
 * updateGoals() moves the goal angles toward the tilt, then onLateFrame() moves the target toward
 * those goals. The goals persist between frames, so a sudden jolt of the device reaches the target
 * softened.
 */
#include "input/MobileScreenOrientation.h"

#include "core/Application.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "input/Input.h"
#include "math/Scalar.h"

namespace shadeon::game {

using namespace shadeon;

void MobileScreenOrientation::onCreate() {
    app().setScreenOrientation(ScreenOrientation::LandscapeLeft);
    m_tagerTransform = Vec3::zero();
    m_tagerPos = Vec3::zero();
}

bool MobileScreenOrientation::updateGoals(Vec3 a) {
    Vec3& T = m_tagerTransform;
    const GyroDemo& S = setUp;
    const Vec3& R = ReversePosition;
    // A fixed tenth per call, independent of frame time. With a.x 0.5, maxturnSpeed 20 and
    // ReversePosition.y 1 the yaw goal is -10, reached as -1, -1.9, -2.71 and so on.
    auto towards = [](float& k, float goal) { k = lerp(k, goal, 0.1f); };
    auto pitch = [&] { towards(T.x, S.maxTilt * a.y * R.x); };
    auto yaw = [&] { towards(T.y, -(S.maxturnSpeed * a.x * R.y)); };
    auto roll = [&] { towards(T.z, -(S.maxTilt * a.z * R.z)); };
    const MotionAxial m1 = motionAxial1, m2 = motionAxial2;
    // Matches two axes in either order, so (x, y) and (y, x) act alike.
    auto pair = [&](MotionAxial p, MotionAxial q) { return (m1 == p && m2 == q) || (m1 == q && m2 == p); };
    using A = MotionAxial;
    if (m1 == A::None && m2 == A::None) return false;
    if (m1 == A::x && m2 == A::None) {
        pitch();
    } else if (m1 == A::y && m2 == A::None) {
        yaw();
    } else if (m1 == A::z && m2 == A::None) {
        roll();
    } else if (pair(A::x, A::y)) {
        yaw();
        pitch();
    } else if (pair(A::x, A::z)) {
        pitch();
        roll();
    } else if (pair(A::y, A::z)) {
        yaw();
        roll();
    } else if (m1 == A::All && m2 == A::All) {
        yaw();
        pitch();
        towards(T.z, S.maxTilt * a.z * R.z);
    }
    // Pairs without a branch, such as (x, x), change no goal but still return true, so the target
    // goes on easing toward the existing goals.
    return true;
}

void MobileScreenOrientation::onLateFrame() {
    SceneObject* target = tager;
    if (!target) return;
    m_MobileOrientation = world().service<Input>().tilt();
    if (!updateGoals(m_MobileOrientation)) return;
    const Vec3& T = m_tagerTransform;
    // Yaw drifts the target along x, negated pitch along y and roll along z. A yaw of -10 with
    // posRate 1.5 gives a local x of -15.
    m_tagerPos = {T.y, -T.x, T.z};
    // At 60 frames per second and sensitivity 15 this is 0.25, a quarter of the remaining way.
    const float t = time().frameTime() * setUp.sensitivity;
    Transform& tr = target->transform();
    if (motionMode != MotionMode::Rotation) tr.setLocalPosition(Vec3::lerp(tr.localPosition(), m_tagerPos * setUp.posRate, t));
    if (motionMode != MotionMode::Postion) tr.setLocalRotation(Quat::lerp(tr.localRotation(), Quat::euler(T), t));
}

}  // namespace shadeon::game
