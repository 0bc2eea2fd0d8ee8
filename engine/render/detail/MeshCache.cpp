/*
 * Keeps one set of GPU buffers per distinct sub-mesh, keyed by a hash of the geometry instead of
 * the mesh's address. A lookup hashes the content, returns the stored entry on a match and
 * otherwise builds and uploads a new one. Each lookup stamps the entry with the frame number,
 * which trimming later compares with the current frame to release what has gone unused.
 */
#include "render/detail/MeshCache.h"

#include <cstring>
#include <vector>

#include "render/Mesh.h"
#include "render/detail/Instance.h"
#include "render/detail/Shaders.h"

namespace shadeon::detail {

namespace {

// Folds in eight bytes at a time, then the remaining tail byte by byte. The memcpy avoids
// unaligned reads, and an empty array leaves h as it was.
std::uint64_t mix(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Normals for a mesh that has none: each vertex gets the average of its triangles' faces.
std::vector<Vec3> faceNormals(const Mesh& m) {
    std::vector<Vec3> n(m.vertices.size(), Vec3{0, 0, 0});
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // Left unnormalised: the cross product's length is twice the triangle's area, so larger
        // faces pull the vertex normal harder.
        const Vec3 f = Vec3::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        for (int v : {a, b, c}) n[v] = n[v] + f;
    }
    // A vertex used by no triangle, or whose faces cancel out, has a zero sum with no direction to
    // normalise, so it gets straight up.
    for (Vec3& v : n) v = Vec3::dot(v, v) > 0 ? v.normalized() : Vec3{0, 1, 0};
    return n;
}

}  // namespace

std::uint64_t hashMesh(const Mesh& m) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ m.vertices.size();
    h = mix(h, m.vertices.data(), m.vertices.size() * sizeof(Vec3));
    h = mix(h, m.normals.data(), m.normals.size() * sizeof(Vec3));
    h = mix(h, m.uv.data(), m.uv.size() * sizeof(Vec2));
    h = mix(h, m.colors.data(), m.colors.size() * sizeof(Color));
    h = mix(h, m.triangles.data(), m.triangles.size() * sizeof(int));
    h = mix(h, m.subMeshes.data(), m.subMeshes.size() * sizeof(SubMeshRange));
    return h ^ (m.triangles.size() << 1);
}

MeshCache::~MeshCache() {
    for (auto& [key, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.indices);
    }
}

const GpuMesh* MeshCache::get(const Mesh& mesh, std::uint64_t hash, int subMesh, GLuint instanceBuffer,
                              std::uint64_t frame) {
    const SubMeshRange run = mesh.subMesh(subMesh);
    if (run.count <= 0) return nullptr;
    // Mixing in the sub-mesh index gives sub-meshes of one mesh separate entries. Multiplying by
    // an odd constant loses no bits, so different inputs keep different keys.
    const std::uint64_t key = (hash ^ static_cast<std::uint64_t>(subMesh)) * 0x9e3779b97f4a7c15ull;
    if (auto it = meshes_.find(key); it != meshes_.end()) {
        it->second.lastUse = frame;
        return &it->second;
    }
    if (!mesh.problem().empty()) return nullptr;
    GpuMesh g;
    g.id = nextId_++;
    g.bounds = mesh.bounds();
    g.lastUse = frame;
    const std::vector<Vec3> normals = mesh.normals.empty() ? faceNormals(mesh) : mesh.normals;
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 12);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i], n = normals[i];
        const Vec2 uv = mesh.uv.empty() ? Vec2{0, 0} : mesh.uv[i];
        const Color c = mesh.colors.empty() ? Color::white() : mesh.colors[i];
        // Twelve floats, 48 bytes per vertex: position at float 0, normal at 3, uv at 6, colour at
        // 8. The attribute pointers below must match this order.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(kVertexColor);
    glVertexAttribPointer(kVertexColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glGenBuffers(1, &g.indices);
    // The vertex array records this binding, so it has to be bound here and stay bound until the
    // indices are attached.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    // Only this sub-mesh's indices are uploaded, but they still count from the start of the full
    // vertex list, which is why all vertices go into the buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(run.count * sizeof(int)), mesh.triangles.data() + run.first,
                 GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(run.count);
    bindInstanceAttributes(instanceBuffer, 0);
    glBindVertexArray(0);
    // The pointer survives later insertions, as unordered_map does not move its elements, but not
    // the trimming of this entry.
    return &(meshes_[key] = g);
}

void MeshCache::trim(std::uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Adding on the right avoids unsigned wrap-around in a subtraction. An entry last used in
        // frame 100 is kept through frame 700 and dropped in 701.
        if (frame > it->second.lastUse + 600) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace shadeon::detail
