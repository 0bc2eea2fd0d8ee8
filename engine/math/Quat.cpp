#include "math/Quat.h"

#include <cmath>

#include "math/Scalar.h"

namespace shadeon {
namespace {

// Conversions run in double so that the float results are correctly rounded near the poles and
// near 180-degree turns, where float intermediates lose most of their digits.
struct DQuat {
    double x, y, z, w;
};

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

DQuat toD(Quat q) { return {q.x, q.y, q.z, q.w}; }

Quat toF(DQuat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

double lengthD(DQuat q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

DQuat scaleD(DQuat q, double s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

DQuat normalizedD(DQuat q) {
    const double len = lengthD(q);
    return len < 1e-5 ? DQuat{0, 0, 0, 1} : scaleD(q, 1.0 / len);
}

// Unit quaternion of an orthonormal basis given as the matrix columns c0, c1, c2 (m[row][col]),
// with w >= 0.
Quat fromBasis(const double m[3][3]) {
    DQuat q;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2.0;
        q = {0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2.0;
        q = {(m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2.0;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s};
    }
    if (q.w < 0) q = scaleD(q, -1.0);
    return toF(normalizedD(q));
}

// An angle in degrees wrapped into [0, 360) after rounding to float.
float wrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quat Quat::euler(float x, float y, float z) {
    // yaw * pitch * roll multiplied out from the three half-angle rotations.
    const double hx = 0.5 * x * kDegToRadD, hy = 0.5 * y * kDegToRadD, hz = 0.5 * z * kDegToRadD;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    return toF({cy * sx * cz + sy * cx * sz,
                sy * cx * cz - cy * sx * sz,
                cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz});
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < 1e-10) return identity();
    const double half = 0.5 * degrees * kDegToRadD;
    const double s = std::sin(half) / len;
    return toF({ax * s, ay * s, az * s, std::cos(half)});
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    const Vec3 r = Vec3::cross(up, f).normalized();
    if (r == Vec3::zero()) return fromToRotation(Vec3::forward(), f);
    const Vec3 u = Vec3::cross(f, r);
    // The rotation's matrix has the new right, up and forward as its columns.
    const double m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return fromBasis(m);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const double fl = std::sqrt(double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z);
    const double tl = std::sqrt(double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z);
    if (fl < 1e-10 || tl < 1e-10) return identity();
    const double fx = from.x / fl, fy = from.y / fl, fz = from.z / fl;
    const double tx = to.x / tl, ty = to.y / tl, tz = to.z / tl;
    const double d = fx * tx + fy * ty + fz * tz;
    if (d < -1.0 + 1e-12) {
        // Opposite: half a turn about an axis perpendicular to `from`. Take the part of up that is
        // perpendicular to it, so that turning a horizontal direction around is a yaw; for a
        // vertical `from`, the part of right.
        double ax = -fx * fy, ay = 1.0 - fy * fy, az = -fz * fy;
        double al = std::sqrt(ax * ax + ay * ay + az * az);
        if (al < 1e-6) {
            ax = 1.0 - fx * fx;
            ay = -fy * fx;
            az = -fz * fx;
            al = std::sqrt(ax * ax + ay * ay + az * az);
        }
        return toF({ax / al, ay / al, az / al, 0.0});
    }
    // Half-way quaternion: (from x to, 1 + from . to), normalised.
    return toF(normalizedD({fy * tz - fz * ty, fz * tx - fx * tz, fx * ty - fy * tx, 1.0 + d}));
}

Quat Quat::inverse() const {
    const float ls = lengthSquared();
    if (ls == 0.0f) return identity();
    return {-x / ls, -y / ls, -z / ls, w / ls};
}

Quat Quat::normalized() const { return toF(normalizedD(toD(*this))); }

float Quat::angle(Quat a, Quat b) {
    // The relative rotation conj(a) * b; its angle from atan2 stays accurate for small turns
    // and does not depend on the lengths of a and b.
    const DQuat p = toD(a), q = toD(b);
    const double rx = p.w * q.x - p.x * q.w - p.y * q.z + p.z * q.y;
    const double ry = p.w * q.y + p.x * q.z - p.y * q.w - p.z * q.x;
    const double rz = p.w * q.z - p.x * q.y + p.y * q.x - p.z * q.w;
    const double rw = p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
    const double v = std::sqrt(rx * rx + ry * ry + rz * rz);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(rw)) * kRadToDegD);
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
    const DQuat p = normalizedD(toD(a));
    DQuat q = normalizedD(toD(b));
    double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    if (d < 0) {  // the other sign of b is the shorter way round
        q = scaleD(q, -1.0);
        d = -d;
    }
    double wa, wb;
    if (d > 0.9999995) {  // nearly equal: sin(theta) ~ 0, a normalised linear blend is exact enough
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return toF(normalizedD({p.x * wa + q.x * wb, p.y * wa + q.y * wb, p.z * wa + q.z * wb, p.w * wa + q.w * wb}));
}

Quat Quat::lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    const float sb = dot(a, b) < 0.0f ? -t : t;
    const float sa = 1.0f - t;
    return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.normalized();
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    if (!(maxDegrees > 0.0f)) return from;
    const float total = angle(from, to);
    if (total <= maxDegrees) return to;
    return slerpUnclamped(from, to, maxDegrees / total);
}

Vec3 Quat::toEuler() const {
    // The rotation matrix M = Ry * Rx * Rz of the normalised quaternion; only the entries the
    // decomposition needs: m12 = -sin(x), m02/m22 = tan(y), m10/m11 = tan(z).
    const DQuat q = normalizedD(toD(*this));
    const double m02 = 2 * (q.x * q.z + q.w * q.y);
    const double m10 = 2 * (q.x * q.y + q.w * q.z);
    const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double m12 = 2 * (q.y * q.z - q.w * q.x);
    const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    double ex, ey, ez;
    if (std::fabs(m12) < 0.999999) {
        ex = std::asin(-m12);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: pitch is +-90 and yaw and roll turn about the same axis; give it all to yaw.
        const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        const double m20 = 2 * (q.x * q.z - q.w * q.y);
        ex = m12 < 0 ? 0.5 * 3.14159265358979323846 : -0.5 * 3.14159265358979323846;
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {wrapDegrees(ex * kRadToDegD), wrapDegrees(ey * kRadToDegD), wrapDegrees(ez * kRadToDegD)};
}

void Quat::toAxisAngle(Vec3& axis, float& degrees) const {
    DQuat q = normalizedD(toD(*this));
    if (q.w < 0) q = scaleD(q, -1.0);  // the shorter of the two equivalent turns
    const double v = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (v == 0.0) {
        axis = Vec3::right();
        degrees = 0.0f;
        return;
    }
    axis = {static_cast<float>(q.x / v), static_cast<float>(q.y / v), static_cast<float>(q.z / v)};
    degrees = static_cast<float>(2.0 * std::atan2(v, q.w) * kRadToDegD);
}

}  // namespace shadeon
