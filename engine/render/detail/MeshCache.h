#pragma once
#include <cstdint>
#include <unordered_map>

#include "render/Bounds.h"
#include "render/detail/Gl.h"

namespace shadeon {
struct Mesh;
class MeshFilter;
}  // namespace shadeon

namespace shadeon::detail {

// One sub-mesh of a mesh in GPU buffers: interleaved position, normal, uv and colour, the
// sub-mesh's 32-bit indices, and a vertex array
// whose instance attributes the renderer points at its per-frame instance buffer.
struct GpuMesh {
    int id = 0;  // small and stable while the mesh lives, for sorting draws
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    Bounds bounds;       // local space
    std::uint64_t lastUse = 0;
};

// Uploads each distinct mesh once. Meshes are told apart by their content, so every object
// built from the same shape (all the placements of one prefab) shares one buffer and draws in
// one instanced call; a mesh a script changes is uploaded again. Meshes unused for a while are
// released.
// Fast 64-bit hash of a mesh's geometry.
std::uint64_t hashMesh(const Mesh& mesh);

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Sub-mesh `subMesh` of the mesh; null for a malformed mesh or a sub-mesh without triangles.
    // `hash` is hashMesh(mesh), taken once for all its sub-meshes; `frame` counts the
    // renderer's frames.
    const GpuMesh* get(const Mesh& mesh, std::uint64_t hash, int subMesh, GLuint instanceBuffer, std::uint64_t frame);
    const GpuMesh* get(const Mesh& mesh, GLuint instanceBuffer, std::uint64_t frame) {
        return get(mesh, hashMesh(mesh), 0, instanceBuffer, frame);
    }
    // Drops meshes not used in the last few hundred frames.
    void trim(std::uint64_t frame);
    std::size_t size() const { return meshes_.size(); }

private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;  // by content hash
    int nextId_ = 1;
};

}  // namespace shadeon::detail
