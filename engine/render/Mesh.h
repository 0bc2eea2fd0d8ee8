#pragma once
#include <string>
#include <vector>

#include "core/FieldCodec.h"
#include "math/Color.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "render/Bounds.h"

namespace shadeon {

// A run of a mesh's triangle indices drawn with one material: indices first .. first + count - 1.
struct SubMeshRange {
    int first = 0;
    int count = 0;
    bool operator==(const SubMeshRange&) const = default;
};

// Triangle geometry in the local space of its object. normals, uv and colors are either empty or
// hold one entry per vertex; triangles holds three vertex indices per triangle, clockwise seen
// from the front (left-handed). subMeshes splits triangles into consecutive runs, one per
// material slot of the renderer; empty means one sub-mesh of all triangles.
struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;  // [Unit: m]
    std::vector<Vec3> normals;   // unit length
    std::vector<Vec2> uv;        // texture coordinates, (0, 0) bottom-left
    std::vector<Color> colors;   // per-vertex tint, multiplied with the material's colour
    std::vector<int> triangles;
    std::vector<SubMeshRange> subMeshes;

    // 1 for a mesh without sub-mesh runs.
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // The run of sub-mesh `index` (the whole index list for a mesh without runs); empty out of range.
    SubMeshRange subMesh(int index) const;
    // Replaces the triangles with one list per sub-mesh, concatenated in order.
    void setSubMeshes(const std::vector<std::vector<int>>& lists);
    // Each vertex gets the normalised sum of its triangles' area-weighted front normals.
    void recalculateNormals();

    // The smallest box holding every vertex; an empty box at the origin without vertices.
    Bounds bounds() const;
    // The first problem with the data ("triangles[4]: index 9 out of range (8 vertices)"),
    // or "" when the mesh is well formed.
    std::string problem() const;

    // A cube of edge `size` centred on the origin, 24 vertices with face normals. [Unit: m]
    static Mesh cube(float size = 1);
    // A square of edge `size` in the x-y plane facing -z (towards a camera looking along +z).
    static Mesh quad(float size = 1);
    // A square of edge `size` in the x-z plane facing +y, split into 10 x 10 cells. [Unit: m]
    static Mesh plane(float size = 10);
    // A sphere of diameter 1 centred on the origin.
    static Mesh sphere();
    // An upright cylinder of diameter 1 and height 2 centred on the origin, with flat caps.
    static Mesh cylinder();
    // An upright capsule of diameter 1 and height 2 (caps included) centred on the origin.
    static Mesh capsule();
    // The built-in shape by name ("Cube", "Quad", "Plane", "Sphere", "Cylinder", "Capsule");
    // false for any other name.
    static bool builtIn(const std::string& shape, Mesh& out);
};

// In data a mesh is a built-in shape by name (see Mesh::builtIn) or a record:
// {"name": "wedge", "vertices": [[0,0,0], ...], "normals": [...], "uv": [[0,0], ...], "colors": [[1,0,0], ...],
//  "triangles": [0, 1, 2, ...]}. Malformed geometry is refused.
template <>
struct Codec<Mesh> : PlainCodec {
    static const char* name() { return "mesh"; }
    static void read(Mesh& v, const DataNode& n, ReadContext& ctx);
};

}  // namespace shadeon
