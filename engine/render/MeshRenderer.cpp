/*
 * Looks up the MeshFilter on the renderer's own object at each call and derives a world-space box
 * from its mesh.
 */
#include "render/MeshRenderer.h"

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "render/MeshFilter.h"

namespace shadeon {

MeshFilter* MeshRenderer::filter() const { return object().getComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = filter();
    if (!f) return {transform().position(), {}};
    const Bounds local = f->mesh().bounds();
    const Mat4 toWorld = transform().localToWorld();
    const Vec3 lo = local.min(), hi = local.max();
    // Starts at the all-lo corner; bits 0, 1 and 2 of `corner` then choose hi for x, y and z, so 5
    // is (hi.x, lo.y, hi.z). Under rotation any corner can be the outermost.
    Bounds world{toWorld.multiplyPoint3x4(lo), {}};
    for (int corner = 1; corner < 8; ++corner)
        world.encapsulate(toWorld.multiplyPoint3x4({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                                    corner & 4 ? hi.z : lo.z}));
    return world;
}

}  // namespace shadeon
