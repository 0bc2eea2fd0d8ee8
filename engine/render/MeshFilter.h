/*
 * Keeps a mesh by value in a component, so edits through mesh() change this filter's geometry
 * alone, and binds that same member to the "mesh" data field.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "render/Mesh.h"

namespace shadeon {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    const Mesh& mesh() const { return mesh_; }
    Mesh& mesh() { return mesh_; }
    void setMesh(Mesh mesh) { mesh_ = std::move(mesh); }

    static void describe(ClassBuilder<MeshFilter>& c) { c.name("MeshFilter").field("mesh", &MeshFilter::mesh_); }

private:
    Mesh mesh_;
};

}  // namespace shadeon
