/*
 * Builds the transform, projection and view matrices, and multiplies, applies and inverts them.
 * The builders start from either the identity or an all-zero matrix and fill in only the elements
 * that differ. trs and lookAt both build on rotation, while multiplyPoint goes through the full
 * matrix-vector product so that projections get their divide. Flat indices 12 to 14 are the
 * translation column.
 */
#include "math/Mat4.h"

#include <cmath>

#include "math/Scalar.h"

namespace shadeon {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    const float ls = q.lengthSquared();
    if (ls == 0.0f) return identity();
    // For q = (0, 2, 0, 2), ls is 8 and s is 0.25, so yy and wy are both 1: column 2 becomes (1,
    // 0, 0), a 90-degree yaw taking +z to +x without normalising q first.
    const float s = 2.0f / ls;  // folds the normalisation into the usual 2 factors
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Mat4 r;
    r(0, 0) = 1 - (yy + zz); r(0, 1) = xy - wz;       r(0, 2) = xz + wy;
    r(1, 0) = xy + wz;       r(1, 1) = 1 - (xx + zz); r(1, 2) = yz - wx;
    r(2, 0) = xz - wy;       r(2, 1) = yz + wx;       r(2, 2) = 1 - (xx + yy);
    // A new Mat4 is all zero, so the corner must be set for points to keep w = 1.
    r(3, 3) = 1;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::trs(Vec3 pos, Quat rot, Vec3 scale) {
    // rotation * scaling scales each rotation column; then the position goes into column 3.
    Mat4 r = rotation(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: at 90 degrees it is 1, so a point with y equal to its
    // depth lands on the top edge.
    const float f = 1.0f / std::tan(0.5f * fovYDegrees * kDeg2Rad);
    Mat4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 this is 2 and the offset below is -3. Depth 1 gives -1 / 1 = -1, and
    // depth 3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;  // w = view depth
    return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    // With left 0 and right 4 the scale is 0.5 and the offset in column 3 is -1, so x = 0 maps to
    // -1 and x = 4 to 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // Inverse of a rotation-and-translation: transposed rotation, then the eye moved to the origin.
    Mat4 r = rotation(Quat::lookRotation(target - eye, up)).transposed();
    // The eye offset has to be expressed in view axes, hence the rotation is applied to -eye. If
    // eye and target coincide, lookRotation yields identity and the result is a pure translation.
    const Vec3 t = r.multiplyVector(-eye);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    // Each result column is this matrix applied to the same column of o.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            r(row, col) = (*this)(row, 0) * o(0, col) + (*this)(row, 1) * o(1, col) +
                          (*this)(row, 2) * o(2, col) + (*this)(row, 3) * o(3, col);
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::multiplyPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4(p, 1.0f);
    // A w of 0 has no finite projected point, so the undivided coordinates are returned instead of
    // infinities or NaN.
    return r.w == 0.0f ? r.xyz() : r.xyz() / r.w;
}

// Agrees with multiplyPoint only when the bottom row is (0, 0, 0, 1); for a perspective matrix it
// would leave out the divide.
Vec3 Mat4::multiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::multiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverse() const {
    // Adjugate over determinant, from the 2x2 minors of the top two and bottom two rows;
    // in double so that well-conditioned float matrices invert to full float precision.
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[r][c] = (*this)(r, c);

    // s0 to s5 are the minors of rows 0 and 1 for the column pairs 01, 02, 03, 12, 13, 23; c0 to
    // c5 are those of rows 2 and 3 for the same pairs in the same order.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // Each top minor is paired with the bottom minor of the two remaining columns, so the indices
    // add up to 5. For a diagonal of 2, 4, 5, 1 only s0 * c5 = 8 * 5 = 40 is left.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Also catches NaN or infinite elements that reach the determinant, and must come before the
    // division.
    if (det == 0.0 || !std::isfinite(det)) return Mat4{};
    const double k = 1.0 / det;

    double b[4][4];
    // The adjugate is the transposed cofactor matrix, so b[row][col] leaves out row col and column
    // row of a. Columns 0 and 1 therefore use the bottom minors, columns 2 and 3 the top ones. In
    // the diagonal example b[0][0] = 4 * 5 / 40 = 0.5.
    b[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    b[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    b[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    b[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    b[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    b[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    b[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    b[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    b[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    b[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    b[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    b[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    b[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    b[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    b[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    b[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;

    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = static_cast<float>(b[row][c]);
    return r;
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    return r;
}

bool Mat4::operator==(const Mat4& o) const {
    // Float comparison rules apply: 0 equals -0, and a matrix holding NaN is unequal even to
    // itself.
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace shadeon
