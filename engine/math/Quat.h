#pragma once
#include "math/Vec3.h"

namespace shadeon {

// Rotation quaternion (x, y, z) = sin(a/2) * axis, w = cos(a/2). Vectors rotate as q v q*, and
// products compose: (a * b) * v == a * (b * v), i.e. b is applied first.
//
// Euler angles [Unit: degrees] are applied roll (z), then pitch (x), then yaw (y):
// euler(x, y, z) = axisAngle(up, y) * axisAngle(right, x) * axisAngle(forward, z).
// A positive yaw turns +z towards +x; a positive pitch turns +z down towards -y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat euler(float x, float y, float z);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Rotation by `degrees` about axis (normalised here; a zero axis gives identity).
    static Quat axisAngle(Vec3 axis, float degrees);
    // Rotation that maps +z onto forward with +y as close to up as possible. A zero forward gives
    // identity; an up parallel to forward gives the shortest turn from +z onto forward.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Shortest rotation that turns the direction of `from` onto that of `to`; identity when
    // either is zero. Opposite directions turn 180 degrees about an axis perpendicular to `from`.
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // Hamilton product: the rotation `o` followed by this one.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // v rotated by this (unit) quaternion.
    constexpr Vec3 operator*(Vec3 v) const {
        // q v q* expanded: v + 2w (u x v) + 2 u x (u x v), with u the vector part.
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // Same rotation when the quaternion dot product exceeds 0.999999. q and -q are the same
    // rotation but compare unequal (dot -1); compare with |dot(a, b)| when the sign is arbitrary.
    constexpr bool operator==(Quat o) const { return dot(*this, o) > 0.999999f; }
    constexpr bool operator!=(Quat o) const { return !(*this == o); }

    constexpr float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    // Conjugate over the squared length: the reverse rotation, for unit or non-unit quaternions.
    // A zero quaternion gives identity.
    Quat inverse() const;
    // Unit quaternion; identity when the length is (nearly) zero.
    Quat normalized() const;

    static constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle of the rotation that turns a into b, in [0, 180]. [Unit: degrees]
    static float angle(Quat a, Quat b);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quat slerp(Quat a, Quat b, float t);
    // Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates.
    static Quat slerpUnclamped(Quat a, Quat b, float t);
    // Component-wise blend along the shorter arc (t clamped), normalised. Cheaper than slerp;
    // the angular speed is not constant.
    static Quat lerp(Quat a, Quat b, float t);
    // from turned towards to by at most maxDegrees, landing on `to` when closer.
    // [Unit: degrees] [Limit: maxDegrees >= 0; a negative value returns from]
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);

    // Euler angles (x, y, z) reading back this rotation, each in [0, 360) [Unit: degrees]. The
    // pitch comes back in [0, 90] or [270, 360); at a pitch of +-90 (gimbal lock) z reads 0 and y
    // carries the whole turn about the vertical.
    Vec3 toEuler() const;
    // Unit axis and angle in [0, 180] of this rotation [Unit: degrees]; axis right() for identity.
    void toAxisAngle(Vec3& axis, float& degrees) const;
};

}  // namespace shadeon
