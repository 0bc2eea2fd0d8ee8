/*
 * Builds the stock shapes, checks and reshapes triangle data, and reads meshes from data. The
 * plane and the round shapes are put together by addGrid and addDisc, which append to whatever the
 * mesh already holds; windAlongNormals runs last, since it needs the normals of all the pieces in
 * place. Cube and quad list their corners clockwise and skip that step. Codec<Mesh>::read takes a
 * shape name through builtIn, or a record through meshFields and problem(); a mesh filled in by
 * code gets no such check unless the caller runs problem().
 */
#include "render/Mesh.h"

#include <cmath>
#include <utility>

#include "core/ClassBuilder.h"

namespace shadeon {

namespace {

constexpr float kPi = 3.14159265358979f;

// Turns every triangle whose winding disagrees with its vertices' normals, so each one is
// clockwise seen from the side its normals point to.
void windAlongNormals(Mesh& m) {
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // For a clockwise triangle this cross product points to the front in left-handed space. A
        // negative dot with the summed normals therefore means the triangle faces backwards, and
        // swapping two indices turns it. A zero-area triangle gives 0 and stays as it is.
        const Vec3 facing = Vec3::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (Vec3::dot(facing, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
}

// A grid of (columns + 1) x (rows + 1) vertices from point(u, v) and normal(u, v), u and v in [0, 1].
template <class Point, class Normal>
void addGrid(Mesh& m, int columns, int rows, Point point, Normal normal) {
    // Indices are offset by the vertices already present, so several grids and discs can share one
    // mesh.
    const int base = static_cast<int>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // Both counts must be at least 1. On a closed shape the columns at u = 0 and u = 1 lie
            // on the same points but stay separate vertices, so the texture can end at 1 and begin
            // again at 0.
            const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
            m.vertices.push_back(point(u, v));
            m.normals.push_back(normal(u, v));
            m.uv.push_back({u, v});
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // A row holds columns + 1 vertices. With 10 columns, r = 2 and c = 3 give i = base +
            // 25 and up = base + 36, so the cell becomes triangles (25, 36, 37) and (25, 37, 26)
            // relative to base.
            const int i = base + r * (columns + 1) + c, up = i + columns + 1;
            for (int k : {i, up, up + 1, i, up + 1, i + 1}) m.triangles.push_back(k);
        }
}

// A flat disc of radius 0.5 at height y facing up (ny = 1) or down (ny = -1).
void addDisc(Mesh& m, float y, float ny, int segments) {
    const int centre = static_cast<int>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    m.uv.push_back({0.5f, 0.5f});
    // The rim gets segments + 1 points, the last on top of the first, so the closing triangle
    // needs no wrap-around index.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        m.vertices.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
        m.normals.push_back({0, ny, 0});
        m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        // Rim point s has just been stored at centre + 1 + s, so this joins the centre to rim
        // points s - 1 and s. The first point has no predecessor and adds no triangle.
        if (s > 0) for (int k : {centre, centre + s, centre + s + 1}) m.triangles.push_back(k);
    }
}

// A point on the unit-diameter sphere at longitude u and latitude v (0 south pole, 1 north).
Vec3 spherePoint(float u, float v) {
    // v = 0, 0.5 and 1 give latitudes of -90, 0 and 90 degrees, so the equator lies at y = 0 with
    // radius 0.5.
    const float lon = 2 * kPi * u, lat = kPi * (v - 0.5f);
    return {0.5f * std::cos(lat) * std::cos(lon), 0.5f * std::sin(lat), 0.5f * std::cos(lat) * std::sin(lon)};
}

}  // namespace

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex rather than from zero keeps the origin out of the box of a mesh
    // that lies away from it.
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
    if (!colors.empty() && colors.size() != n)
        return "colors: " + std::to_string(colors.size()) + " entries for " + std::to_string(n) + " vertices";
    if (triangles.size() % 3 != 0)
        return "triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n)
            return "triangles[" + std::to_string(i) + "]: index " + std::to_string(triangles[i]) + " out of range (" +
                   std::to_string(n) + " vertices)";
    // Runs must follow each other without gap or overlap. For 9 indices, {0, 6} and {6, 3} move
    // `next` from 0 to 6 to 9 and pass, while a second run starting at 3 is refused. A run of
    // count 0 is allowed.
    int next = 0;
    for (std::size_t k = 0; k < subMeshes.size(); ++k) {
        const SubMeshRange r = subMeshes[k];
        if (r.first != next || r.count < 0 || r.count % 3 != 0)
            return "subMeshes[" + std::to_string(k) + "]: run " + std::to_string(r.first) + "+" + std::to_string(r.count) +
                   " does not continue at index " + std::to_string(next) + " in whole triangles";
        next += r.count;
    }
    if (!subMeshes.empty() && static_cast<std::size_t>(next) != triangles.size())
        return "subMeshes: runs cover " + std::to_string(next) + " of " + std::to_string(triangles.size()) + " indices";
    return "";
}

SubMeshRange Mesh::subMesh(int index) const {
    // Without runs only index 0 is valid and covers the whole list; any other index gives the
    // empty run {0, 0}.
    if (subMeshes.empty()) return index == 0 ? SubMeshRange{0, static_cast<int>(triangles.size())} : SubMeshRange{};
    return index >= 0 && index < static_cast<int>(subMeshes.size()) ? subMeshes[index] : SubMeshRange{};
}

void Mesh::setSubMeshes(const std::vector<std::vector<int>>& lists) {
    triangles.clear();
    subMeshes.clear();
    for (const std::vector<int>& list : lists) {
        // The start is taken before the list is appended: lists of 6 and 3 indices give {0, 6} and
        // {6, 3}. An empty list still gets its run, so the lists after it keep their material
        // slots. The indices are not checked here.
        subMeshes.push_back({static_cast<int>(triangles.size()), static_cast<int>(list.size())});
        triangles.insert(triangles.end(), list.begin(), list.end());
    }
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3{0, 0, 0});
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Left unnormalised on purpose of the weighting: the length is twice the triangle's area,
        // so large triangles count for more in the sum. Every index must already be within the
        // vertex list.
        const Vec3 f = Vec3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        for (int v : {a, b, c}) normals[v] = normals[v] + f;
    }
    // A vertex used by no triangle, or whose triangle normals cancel out, has no direction to
    // normalise and gets -z instead.
    for (Vec3& v : normals) v = Vec3::dot(v, v) > 0 ? v.normalized() : Vec3{0, 0, -1};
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
        // Faces do not share vertices, because a corner needs a different normal and uv on each of
        // its three faces.
        const int base = static_cast<int>(m.vertices.size());
        const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (Vec2 c : corners) {
            // Maps corner coordinates from 0..1 to -1..1 along the face's axes. On the first face,
            // corner (0, 0) at size 1 becomes (-1, -1, -1) * 0.5 = (-0.5, -0.5, -0.5).
            m.vertices.push_back((f.normal + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1)) * h);
            m.normals.push_back(f.normal);
            m.uv.push_back(c);
        }
        // The corners run bottom-left, top-left, top-right, bottom-right for the viewer, so both
        // triangles are already clockwise.
        for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
    }
    return m;
}

Mesh Mesh::plane(float size) {
    Mesh m;
    m.name = "Plane";
    addGrid(m, 10, 10, [size](float u, float v) { return Vec3{(u - 0.5f) * size, 0, (v - 0.5f) * size}; },
            [](float, float) { return Vec3{0, 1, 0}; });
    windAlongNormals(m);
    return m;
}

Mesh Mesh::sphere() {
    Mesh m;
    m.name = "Sphere";
    // The points lie 0.5 from the centre, so doubling them gives unit normals.
    addGrid(m, 24, 16, spherePoint, [](float u, float v) { return spherePoint(u, v) * 2.0f; });
    windAlongNormals(m);
    return m;
}

Mesh Mesh::cylinder() {
    Mesh m;
    m.name = "Cylinder";
    auto side = [](float u, float) { return Vec3{std::cos(2 * kPi * u), 0, std::sin(2 * kPi * u)}; };
    addGrid(m, 24, 1, [&](float u, float v) { return side(u, v) * 0.5f + Vec3{0, 2 * v - 1, 0}; }, side);
    // The caps bring their own rim vertices with vertical normals, which keeps the edge to the
    // side sharp. addDisc orders its triangles to face down, so windAlongNormals turns those of
    // the top cap.
    addDisc(m, 1, 1, 24);
    addDisc(m, -1, -1, 24);
    windAlongNormals(m);
    return m;
}

Mesh Mesh::capsule() {
    Mesh m;
    m.name = "Capsule";
    // A sphere split at its equator, the halves 1 m apart, joined by the side of a cylinder.
    auto normal = [](float u, float v) { return spherePoint(u, v) * 2.0f; };
    // The three pieces span y from -1 to -0.5, -0.5 to 0.5 and 0.5 to 1. Normals come from the
    // unshifted sphere and match where the pieces meet, so shading runs on smoothly. Each piece
    // has its own uv from 0 to 1, so a texture repeats on each.
    addGrid(m, 24, 8, [](float u, float v) { return spherePoint(u, v * 0.5f) - Vec3{0, 0.5f, 0}; },
            [&](float u, float v) { return normal(u, v * 0.5f); });
    addGrid(m, 24, 1, [](float u, float v) { return spherePoint(u, 0.5f) + Vec3{0, v - 0.5f, 0}; },
            [&](float u, float) { return normal(u, 0.5f); });
    addGrid(m, 24, 8, [](float u, float v) { return spherePoint(u, 0.5f + v * 0.5f) + Vec3{0, 0.5f, 0}; },
            [&](float u, float v) { return normal(u, 0.5f + v * 0.5f); });
    windAlongNormals(m);
    return m;
}

bool Mesh::builtIn(const std::string& shape, Mesh& out) {
    if (shape == "Cube") out = cube();
    else if (shape == "Quad") out = quad();
    else if (shape == "Plane") out = plane();
    else if (shape == "Sphere") out = sphere();
    else if (shape == "Cylinder") out = cylinder();
    else if (shape == "Capsule") out = capsule();
    else return false;
    return true;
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
    // Built once, on first use. subMeshes is not among the fields, so a mesh read from a record
    // has a single sub-mesh.
    static const FieldList list = [] {
        FieldList l;
        RecordBuilder<Mesh> r(l);
        r.field("name", &Mesh::name).field("vertices", &Mesh::vertices).field("normals", &Mesh::normals);
        r.field("uv", &Mesh::uv).field("colors", &Mesh::colors).field("triangles", &Mesh::triangles);
        return l;
    }();
    return list;
}

}  // namespace

void Codec<Mesh>::read(Mesh& v, const DataNode& n, ReadContext& ctx) {
    if (n.isString()) {
        const std::string shape = n.asString();
        if (!Mesh::builtIn(shape, v))
            throw DataError("unknown built-in mesh " + n.describe() +
                            " (expected \"Cube\", \"Quad\", \"Plane\", \"Sphere\", \"Cylinder\" or \"Capsule\")");
        return;
    }
    if (!n.isObject()) throwExpected("a built-in mesh name or a mesh record", n);
    // Read and checked in a local mesh, so `v` is unchanged when the record is refused. Normals
    // left out of the record stay empty; they are not computed here.
    Mesh mesh;
    readRecordFields(&mesh, meshFields(), n, ctx);
    if (std::string problem = mesh.problem(); !problem.empty()) throw DataError("bad mesh: " + problem);
    v = std::move(mesh);
}

}  // namespace shadeon
