#include "render/Mesh.h"

#include "core/ClassBuilder.h"

namespace shadeon {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices.front(), hi = vertices.front();
    for (Vec3 v : vertices) {
        lo = Vec3::min(lo, v);
        hi = Vec3::max(hi, v);
    }
    return Bounds::fromMinMax(lo, hi);
}

std::string Mesh::problem() const {
    const std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n)
        return "normals: " + std::to_string(normals.size()) + " entries for " + std::to_string(n) + " vertices";
    if (!uv.empty() && uv.size() != n)
        return "uv: " + std::to_string(uv.size()) + " entries for " + std::to_string(n) + " vertices";
    if (triangles.size() % 3 != 0)
        return "triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n)
            return "triangles[" + std::to_string(i) + "]: index " + std::to_string(triangles[i]) + " out of range (" +
                   std::to_string(n) + " vertices)";
    return "";
}

Mesh Mesh::cube(float size) {
    Mesh m;
    m.name = "Cube";
    const float h = size * 0.5f;
    // Each face by its outward normal and the right and up axes of a viewer facing it; in this
    // left-handed space cross(right, up) is the viewing direction, the inward normal.
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        const int base = static_cast<int>(m.vertices.size());
        const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (Vec2 c : corners) {
            m.vertices.push_back((f.normal + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1)) * h);
            m.normals.push_back(f.normal);
            m.uv.push_back(c);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
    }
    return m;
}

Mesh Mesh::quad(float size) {
    const float h = size * 0.5f;
    Mesh m;
    m.name = "Quad";
    m.vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    m.normals.assign(4, Vec3{0, 0, -1});
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

namespace {

const FieldList& meshFields() {
    static const FieldList list = [] {
        FieldList l;
        RecordBuilder<Mesh> r(l);
        r.field("name", &Mesh::name).field("vertices", &Mesh::vertices).field("normals", &Mesh::normals);
        r.field("uv", &Mesh::uv).field("triangles", &Mesh::triangles);
        return l;
    }();
    return list;
}

}  // namespace

void Codec<Mesh>::read(Mesh& v, const DataNode& n, ReadContext& ctx) {
    if (n.isString()) {
        const std::string shape = n.asString();
        if (shape == "Cube")
            v = Mesh::cube();
        else if (shape == "Quad")
            v = Mesh::quad();
        else
            throw DataError("unknown built-in mesh " + n.describe() + " (expected \"Cube\" or \"Quad\")");
        return;
    }
    if (!n.isObject()) throwExpected("a built-in mesh name or a mesh record", n);
    Mesh mesh;
    readRecordFields(&mesh, meshFields(), n, ctx);
    if (std::string problem = mesh.problem(); !problem.empty()) throw DataError("bad mesh: " + problem);
    v = std::move(mesh);
}

}  // namespace shadeon
