#pragma once
#include "math/Quat.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace shadeon {

// 4x4 single-precision matrix, column-major: m[col * 4 + row]. Matrices act on column vectors,
// so a * b applies b first, and trs() = translation * rotation * scaling.
//
// Clip conventions: view space is the engine's left-handed space with the camera looking along
// +z; perspective() and ortho() map the visible depth range [zNear, zFar] onto NDC z in [-1, 1]
// (zNear -> -1), x and y onto [-1, 1] with +y up, and perspective() puts the view depth into w.
struct Mat4 {
    float m[16] = {};  // all zero by default; see identity()

    static constexpr Mat4 identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static Mat4 translation(Vec3 t);
    // Rotation matrix of q (normalised here; a zero quaternion gives identity).
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    // translation(pos) * rotation(rot) * scaling(scale): scale, then rotate, then move.
    static Mat4 trs(Vec3 pos, Quat rot, Vec3 scale);
    // [Unit: fovYDegrees in degrees, full vertical angle; zNear, zFar in m]
    // [Limit: 0 < fovYDegrees < 180, aspect = width / height > 0, 0 < zNear < zFar]
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // [Unit: m] [Limit: left != right, bottom != top, zNear != zFar]
    static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix of a camera at eye looking at target (+z of view space) with +y as
    // close to up as possible; the inverse of trs(eye, Quat::lookRotation(target - eye, up), one).
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // Full transform of the point (x, y, z, 1) with the perspective divide by the resulting w
    // (skipped when w is 0).
    Vec3 multiplyPoint(Vec3 p) const;
    // Affine transform of a point: the upper 3x4 part, no divide. Faster for trs() matrices.
    Vec3 multiplyPoint3x4(Vec3 p) const;
    // Direction transform: the upper-left 3x3 part only, no translation.
    Vec3 multiplyVector(Vec3 v) const;

    // General inverse; the zero matrix when this matrix is singular (determinant exactly 0).
    Mat4 inverse() const;
    Mat4 transposed() const;
    // [Limit: 0..3]
    Vec4 getColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    Vec4 getRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    // The translation part (column 3).
    Vec3 getPosition() const { return {m[12], m[13], m[14]}; }
    // Exact element-wise comparison.
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }
    // Exactly the identity matrix.
    bool isIdentity() const { return *this == identity(); }
};

}  // namespace shadeon
