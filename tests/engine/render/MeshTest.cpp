#include <gtest/gtest.h>

#include "render/Mesh.h"

namespace shadeon {
namespace {

TEST(MeshTest, BuiltInShapesWindClockwiseAroundTheirNormals) {
    for (const Mesh& mesh : {Mesh::cube(2), Mesh::quad(2)}) {
        SCOPED_TRACE(mesh.name);
        EXPECT_EQ(mesh.problem(), "");
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            // Clockwise seen from the front in a left-handed space: (b - a) x (c - a) points out.
            const Vec3 facing = Vec3::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            for (int v : {a, b, c}) EXPECT_EQ(facing.normalized(), mesh.normals[v]) << "triangle " << t / 3;
            // Every vertex of a face lies on the face's plane, one unit out.
            if (mesh.name == "Cube") {
                EXPECT_FLOAT_EQ(Vec3::dot(mesh.vertices[a], mesh.normals[a]), 1);
            }
        }
    }
    EXPECT_EQ(Mesh::cube(2).bounds(), (Bounds{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(Mesh::quad(2).bounds(), (Bounds{{0, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(Mesh{}.bounds(), Bounds{});
}

TEST(MeshTest, ProblemNamesTheFirstMalformedPart) {
    auto triangle = [] {
        Mesh m;
        m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
        m.triangles = {0, 1, 2};
        return m;
    };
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
    outside.triangles = {0, 1, 2, 2, 1, 3};
    Mesh negative = triangle();
    negative.triangles = {-1, 1, 2};
    const struct {
        const Mesh& mesh;
        const char* problem;
    } cases[] = {
        {shortNormals, "normals: 1 entries for 3 vertices"},
        {longUv, "uv: 4 entries for 3 vertices"},
        {ragged, "triangles: 4 indices is not a multiple of 3"},
        {outside, "triangles[5]: index 3 out of range (3 vertices)"},
        {negative, "triangles[0]: index -1 out of range (3 vertices)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mesh.problem(), c.problem);
}

}  // namespace
}  // namespace shadeon
