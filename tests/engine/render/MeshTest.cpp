/*
 * Checks the built-in shapes, the text that reports a malformed mesh, the sub-mesh runs and the
 * recalculated normals. Winding ties the shape and normal tests together: the cross product of a
 * triangle's edges, taken in index order, must point to the side its normals face. The other tests
 * start from a few hand-written vertices, where an empty problem() means that the mesh is well
 * formed.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/Mesh.h"

namespace shadeon {
namespace {

TEST(MeshTest, BuiltInShapesWindClockwiseAroundTheirNormals) {
    for (const Mesh& mesh : {Mesh::cube(2), Mesh::quad(2)}) {
        SCOPED_TRACE(mesh.name);
        EXPECT_EQ(mesh.problem(), "");
        // Adding to t, instead of subtracting from the unsigned size, keeps the bound right for an
        // empty list.
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            // Clockwise seen from the front in a left-handed space: (b - a) x (c - a) points out.
            const Vec3 facing = Vec3::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            // All three corners carry the face's own normal, so the cube's faces cannot share
            // vertices: three faces with different normals meet at each corner.
            for (int v : {a, b, c}) EXPECT_EQ(facing.normalized(), mesh.normals[v]) << "triangle " << t / 3;
            // Every vertex of a face lies on the face's plane, one unit out.
            if (mesh.name == "Cube") {
                EXPECT_FLOAT_EQ(Vec3::dot(mesh.vertices[a], mesh.normals[a]), 1);
            }
        }
    }
    // Bounds hold a centre and half sizes, so a size of 2 gives extents of 1, and the flat quad
    // has none in z.
    EXPECT_EQ(Mesh::cube(2).bounds(), (Bounds{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(Mesh::quad(2).bounds(), (Bounds{{0, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(Mesh{}.bounds(), Bounds{});
}

TEST(MeshTest, BuiltInSolidsAreWellFormedFaceOutwardsAndKeepTheirSize) {
    const struct {
        const char* shape;
        Bounds bounds;
    } cases[] = {
        {"Plane", {{0, 0, 0}, {5, 0, 5}}},
        {"Sphere", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}},
        {"Cylinder", {{0, 0, 0}, {0.5f, 1, 0.5f}}},
        {"Capsule", {{0, 0, 0}, {0.5f, 1, 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Mesh m;
        ASSERT_TRUE(Mesh::builtIn(c.shape, m));
        EXPECT_EQ(m.name, c.shape);
        EXPECT_EQ(m.problem(), "");
        // problem() accepts a mesh without normals, so their number is asserted separately before
        // the loop indexes them by vertex.
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        const Bounds b = m.bounds();
        EXPECT_NEAR(b.extents.x, c.bounds.extents.x, 1e-4f);
        EXPECT_NEAR(b.extents.y, c.bounds.extents.y, 1e-4f);
        EXPECT_NEAR(b.extents.z, c.bounds.extents.z, 1e-4f);
        for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const int a = m.triangles[t], bi = m.triangles[t + 1], ci = m.triangles[t + 2];
            const Vec3 facing = Vec3::cross(m.vertices[bi] - m.vertices[a], m.vertices[ci] - m.vertices[a]);
            // A triangle with almost no area has no usable direction, and its dot product of about
            // zero would fail the checks below.
            if (facing.lengthSquared() < 1e-12f) continue;  // a sliver at a pole
            // Clockwise from the front: the face turns the way its normals point, and outwards.
            EXPECT_GT(Vec3::dot(facing, m.normals[a] + m.normals[bi] + m.normals[ci]), 0) << "triangle " << t / 3;
            // The solids are centred on the origin, so the sum of a face's corners points
            // outwards. The plane passes through the origin, where that sum is at right angles to
            // the normal and the product would be zero.
            if (std::string(c.shape) != "Plane") {
                EXPECT_GT(Vec3::dot(facing, m.vertices[a] + m.vertices[bi] + m.vertices[ci]), 0) << "triangle " << t / 3;
            }
        }
    }
    Mesh unknown;
    EXPECT_FALSE(Mesh::builtIn("Cone", unknown));
}

TEST(MeshTest, ProblemNamesTheFirstMalformedPart) {
    auto triangle = [] {
        Mesh m;
        m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
        m.triangles = {0, 1, 2};
        return m;
    };
    // Normals, uv and colors are optional: left empty they pass, and once filled they need one
    // entry per vertex.
    Mesh fine = triangle();
    EXPECT_EQ(fine.problem(), "");
    EXPECT_EQ(fine.bounds(), Bounds::fromMinMax({0, 0, 0}, {1, 1, 0}));

    Mesh shortNormals = triangle();
    shortNormals.normals = {{0, 0, -1}};
    Mesh longUv = triangle();
    longUv.uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    Mesh ragged = triangle();
    ragged.triangles = {0, 1, 2, 0};
    Mesh outside = triangle();
    // The report counts positions in the flat index list, so the bad last corner of the second
    // triangle is triangles[5].
    outside.triangles = {0, 1, 2, 2, 1, 3};
    Mesh negative = triangle();
    negative.triangles = {-1, 1, 2};
    Mesh shortColors = triangle();
    shortColors.colors = {Color::red(), Color::red()};
    Mesh gap = triangle();
    gap.triangles = {0, 1, 2, 0, 2, 1};
    // The second run starts at 4 where the first ended at 3, and its length of 2 is no whole
    // triangle either.
    gap.subMeshes = {{0, 3}, {4, 2}};
    Mesh uncovered = triangle();
    uncovered.triangles = {0, 1, 2, 0, 2, 1};
    uncovered.subMeshes = {{0, 3}};
    Mesh split = triangle();
    // These runs join up and cover all three indices, but the first one cuts the triangle apart.
    split.subMeshes = {{0, 2}, {2, 1}};
    const struct {
        const Mesh& mesh;
        const char* problem;
    } cases[] = {
        {shortNormals, "normals: 1 entries for 3 vertices"},
        {longUv, "uv: 4 entries for 3 vertices"},
        {ragged, "triangles: 4 indices is not a multiple of 3"},
        {outside, "triangles[5]: index 3 out of range (3 vertices)"},
        {negative, "triangles[0]: index -1 out of range (3 vertices)"},
        {shortColors, "colors: 2 entries for 3 vertices"},
        {gap, "subMeshes[1]: run 4+2 does not continue at index 3 in whole triangles"},
        {uncovered, "subMeshes: runs cover 3 of 6 indices"},
        {split, "subMeshes[0]: run 0+2 does not continue at index 0 in whole triangles"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mesh.problem(), c.problem);
}

TEST(MeshTest, SubMeshesAreRunsOfTheTriangleList) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    // Without explicit runs the whole triangle list counts as one sub-mesh, even while it is
    // empty.
    EXPECT_EQ(m.subMeshCount(), 1);
    m.triangles = {0, 1, 2};
    EXPECT_EQ(m.subMesh(0), (SubMeshRange{0, 3}));
    EXPECT_EQ(m.subMesh(1), (SubMeshRange{}));
    // The lists replace the old triangles and are joined in order, 3 + 0 + 6 = 9 indices. The
    // empty list keeps its place as a run of length 0 at 3, so the third run starts at 3 too.
    m.setSubMeshes({{0, 1, 2}, {}, {1, 3, 2, 2, 1, 0}});
    EXPECT_EQ(m.problem(), "");
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 1, 0}));
    EXPECT_EQ(m.subMesh(1), (SubMeshRange{3, 0}));
    EXPECT_EQ(m.subMesh(2), (SubMeshRange{3, 6}));
    EXPECT_EQ(m.subMesh(-1), (SubMeshRange{}));
}

TEST(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh m;
    // A quad facing -z (clockwise seen from -z), a triangle facing +z and a vertex of no triangle.
    m.vertices = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {5, 5, 5}};
    m.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    // For the first triangle (1, 0, 0) x (1, -1, 0) = (0, 0, -1), and for the last (1, 0, 0) x (0,
    // 1, 0) = (0, 0, 1).
    m.recalculateNormals();
    ASSERT_EQ(m.normals.size(), 8u);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(m.normals[v], Vec3(0, 0, -1)) << v;
    for (int v = 4; v < 7; ++v) EXPECT_EQ(m.normals[v], Vec3(0, 0, 1)) << v;
    // A vertex that no triangle uses has nothing to average and still gets a unit normal, not a
    // zero one.
    EXPECT_EQ(m.normals[7], Vec3(0, 0, -1));
}

}  // namespace
}  // namespace shadeon
