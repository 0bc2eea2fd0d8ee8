#pragma once
#include "render/Renderer.h"

namespace shadeon {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with the renderer's materials (slot i for
// sub-mesh i; a single mesh uses slot 0).
class MeshRenderer : public Renderer {
public:
    // The filter's mesh bounds moved into world space (the box around the transformed box); an
    // empty box at the object's position without a filter.
    Bounds bounds() const override;
    MeshFilter* filter() const;

    static void describe(ClassBuilder<MeshRenderer>& c) { c.name("MeshRenderer").base<Renderer>(); }
};

}  // namespace shadeon
