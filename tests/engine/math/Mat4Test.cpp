/*
 * Checks the 4x4 matrix type: storage order, products, inverses, and the builders for poses,
 * projections and views. The pose tests share one set of poses and points and work out expected
 * values a second way, with Vec3 and Quat operations, so the matrix code is held against separate
 * arithmetic. Two conventions run through the file: the right operand of a product acts first, and
 * view space looks along +z.
 */
#include <cmath>

#include "MathTestSupport.h"
#include "math/Mat4.h"

namespace shadeon {
namespace {

::testing::AssertionResult nearMatrix(const Mat4& a, const Mat4& b, float tol = 1e-5f) {
    // Stops at the first element out of tolerance and reports it as (row, column): index 13 gives
    // 13 % 4 = 1 and 13 / 4 = 3.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return ::testing::AssertionFailure() << "element (" << i % 4 << ", " << i / 4 << "): " << a.m[i]
                                                 << " vs " << b.m[i];
    return ::testing::AssertionSuccess();
}

struct Pose {
    Vec3 pos;
    Quat rot;
    Vec3 scale;
};

class Mat4PoseTest : public ::testing::Test {
protected:
    // The poses grow harder: no change, a pure yaw, uneven scale, then a mirrored x axis. The last
    // has a negative determinant, -1 * 4 * 0.25 = -1, so an inverse that assumed a positive one
    // would fail on it.
    const Pose poses_[4] = {
        {{0, 0, 0}, Quat::identity(), {1, 1, 1}},
        {{1, 2, 3}, Quat::euler(0, 90, 0), {1, 1, 1}},
        {{-5, 0.5f, 12}, Quat::euler(30, -45, 60), {2, 0.5f, 3}},
        {{100, -20, 7}, Quat::axisAngle(Vec3(1, 1, 0), 170), {-1, 4, 0.25f}},
    };
    // The origin is untouched by rotation and scale, so it shows the translation on its own.
    const Vec3 points_[3] = {{0, 0, 0}, {1, -2, 3}, {-0.5f, 4, 0.25f}};
};

TEST(Mat4Test, LayoutIsColumnMajorAndDefaultIsZero) {
    const Mat4 zero;
    for (float v : zero.m) EXPECT_EQ(v, 0);
    EXPECT_FALSE(zero.isIdentity());
    EXPECT_TRUE(Mat4::identity().isIdentity());

    Mat4 t = Mat4::translation({1, 2, 3});
    // Element (row, column) lives at m[row + 4 * column], so the translation fills m[12] to m[14],
    // and t(1, 3) is m[13].
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t(1, 3), 2);  // row 1, column 3
    EXPECT_EQ(t.getColumn(3), Vec4(1, 2, 3, 1));
    EXPECT_EQ(t.getRow(0), Vec4(1, 0, 0, 1));
    EXPECT_EQ(t.getPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(t.transposed()(3, 1), 2);
    t(2, 0) = 9;
    EXPECT_EQ(t.m[2], 9);
}

TEST(Mat4Test, EqualityIsExact) {
    Mat4 a = Mat4::identity();
    EXPECT_EQ(a, Mat4::identity());
    // The difference is far below the tolerances used elsewhere here, so it shows that neither ==
    // nor isIdentity() allows any.
    a.m[7] = 1e-7f;
    EXPECT_NE(a, Mat4::identity());
    EXPECT_FALSE(a.isIdentity());
}

TEST_F(Mat4PoseTest, TrsScalesThenRotatesThenMoves) {
    for (const Pose& p : poses_) {
        const Mat4 m = Mat4::trs(p.pos, p.rot, p.scale);
        EXPECT_TRUE(nearMatrix(m, Mat4::translation(p.pos) * Mat4::rotation(p.rot) * Mat4::scaling(p.scale)));
        for (Vec3 v : points_) {
            const Vec3 expected = p.pos + p.rot * Vec3::scale(p.scale, v);
            // A matrix from trs has the bottom row (0, 0, 0, 1), so w stays 1 and the full and the
            // 3x4 point transforms have to agree.
            EXPECT_TRUE(near(m.multiplyPoint(v), expected, 1e-4f));
            EXPECT_TRUE(near(m.multiplyPoint3x4(v), expected, 1e-4f));
            EXPECT_TRUE(near(m.multiplyVector(v), p.rot * Vec3::scale(p.scale, v), 1e-4f));  // no translation
            EXPECT_TRUE(near((m * Vec4(v, 1)).xyz(), expected, 1e-4f));
        }
    }
}

TEST_F(Mat4PoseTest, RotationMatchesQuaternionRotation) {
    for (const Pose& p : poses_) {
        for (Vec3 v : points_) EXPECT_TRUE(near(Mat4::rotation(p.rot).multiplyVector(v), p.rot * v));
        // A non-unit quaternion gives the same rotation.
        const Quat scaled{p.rot.x * 2, p.rot.y * 2, p.rot.z * 2, p.rot.w * 2};
        EXPECT_TRUE(nearMatrix(Mat4::rotation(scaled), Mat4::rotation(p.rot)));
    }
}

TEST_F(Mat4PoseTest, InverseUndoesTheTransform) {
    for (const Pose& p : poses_) {
        const Mat4 m = Mat4::trs(p.pos, p.rot, p.scale);
        const Mat4 inv = m.inverse();
        EXPECT_TRUE(nearMatrix(m * inv, Mat4::identity(), 1e-4f));
        EXPECT_TRUE(nearMatrix(inv * m, Mat4::identity(), 1e-4f));
        for (Vec3 v : points_) EXPECT_TRUE(near(inv.multiplyPoint(m.multiplyPoint(v)), v, 1e-4f));
    }
    // A projective matrix (non-zero bottom row) inverts too.
    const Mat4 proj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 100);
    EXPECT_TRUE(nearMatrix(proj * proj.inverse(), Mat4::identity(), 1e-4f));
}

TEST(Mat4Test, SingularInverseIsZero) {
    // A y scale of 0 flattens space, which makes the determinant 0 and leaves nothing to invert.
    // The result is then the zero matrix, not NaN or infinity, so callers can detect it by
    // comparing with Mat4{}.
    const Mat4 flat = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {1, 0, 1});
    EXPECT_EQ(flat.inverse(), Mat4{});
    Mat4 sameRows = Mat4::identity();
    sameRows(1, 0) = 1;
    sameRows(1, 1) = 0;  // row 1 == row 0
    EXPECT_EQ(sameRows.inverse(), Mat4{});
    EXPECT_EQ(Mat4{}.inverse(), Mat4{});
}

TEST(Mat4Test, ProductAppliesTheRightOperandFirst) {
    // Both operands rotate and move, and b scales unevenly, so swapping them gives a clearly
    // different point; the second check relies on that.
    const Mat4 a = Mat4::trs({1, 0, 0}, Quat::euler(0, 90, 0), {2, 2, 2});
    const Mat4 b = Mat4::trs({0, 5, 0}, Quat::euler(45, 0, 0), {1, 3, 1});
    const Vec3 v{1, 2, 3};
    EXPECT_TRUE(near((a * b).multiplyPoint(v), a.multiplyPoint(b.multiplyPoint(v)), 1e-4f));
    EXPECT_FALSE(near((b * a).multiplyPoint(v), a.multiplyPoint(b.multiplyPoint(v)), 1e-2f));
}

TEST(Mat4Test, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fov = 60, aspect = 2, zn = 0.5f, zf = 50;
    const Mat4 p = Mat4::perspective(fov, aspect, zn, zf);
    // Half the view height at depth 1: tan(30 degrees) is about 0.577. At the near plane, depth
    // 0.5, the half height is about 0.289 and, with aspect 2, the half width about 0.577.
    const float halfH = std::tan(fov * 0.5f * kDeg2Rad);
    // multiplyPoint divides by w, which takes the near plane to z = -1 and the far plane to z = 1.
    EXPECT_TRUE(near(p.multiplyPoint({0, 0, zn}), {0, 0, -1}));
    EXPECT_TRUE(near(p.multiplyPoint({0, 0, zf}), {0, 0, 1}, 1e-4f));
    EXPECT_TRUE(near(p.multiplyPoint({aspect * halfH * zn, halfH * zn, zn}), {1, 1, -1}));
    EXPECT_TRUE(near(p.multiplyPoint({-aspect * halfH * zf, -halfH * zf, zf}), {-1, -1, 1}, 1e-4f));
    EXPECT_FLOAT_EQ((p * Vec4(1, 2, 7, 1)).w, 7);  // w carries the view depth
}

TEST(Mat4Test, OrthoMapsTheBoxOntoTheClipCube) {
    const Mat4 o = Mat4::ortho(-4, 2, -1, 3, 0.5f, 10.5f);
    EXPECT_TRUE(near(o.multiplyPoint({-4, -1, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(near(o.multiplyPoint({2, 3, 10.5f}), {1, 1, 1}));
    // The middle of the box goes to the origin: (-4 + 2) / 2 = -1, (-1 + 3) / 2 = 1 and (0.5 +
    // 10.5) / 2 = 5.5.
    EXPECT_TRUE(near(o.multiplyPoint({-1, 1, 5.5f}), {0, 0, 0}));
}

TEST(Mat4Test, LookAtIsTheInverseOfTheCameraPose) {
    const Vec3 eye{1, 2, 3};
    const Mat4 view = Mat4::lookAt(eye, {1, 2, 10});
    EXPECT_TRUE(near(view.multiplyPoint(eye), Vec3::zero()));
    // The target is 10 - 3 = 7 units ahead of the eye, and depth in view space is positive.
    EXPECT_TRUE(near(view.multiplyPoint({1, 2, 10}), {0, 0, 7}));
    EXPECT_TRUE(near(view.multiplyPoint({2, 2, 3}), {1, 0, 0}));

    const Vec3 target{-4, 0, 8};
    // The pose places a camera in the world; the view matrix does the reverse, taking world points
    // into the camera's space, so it has to equal the inverse of the pose.
    const Mat4 pose = Mat4::trs(eye, Quat::lookRotation(target - eye), Vec3::one());
    EXPECT_TRUE(nearMatrix(Mat4::lookAt(eye, target), pose.inverse(), 1e-5f));
    const Vec3 inView = Mat4::lookAt(eye, target).multiplyPoint(target);
    EXPECT_TRUE(near(inView, {0, 0, Vec3::distance(eye, target)}, 1e-4f));  // straight ahead
}

}  // namespace
}  // namespace shadeon
