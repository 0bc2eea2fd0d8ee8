// Bullet shapes built from collider descriptions and the transform's scale, and placed.
#include <algorithm>
#include <cmath>

#include "core/Transform.h"
#include "physics/RigidBody.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"

namespace shadeon::detail {

namespace {

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Floor for radii and half extents, so a zero size or scale still gives a shape with some
// thickness.
constexpr float kMinSize = 1e-4f;

}  // namespace

void BulletBackend::retire(ColliderEntry& e) {
    // A rigid body's compound may still point at the old shape until it is rebuilt.
    if (e.shape) retiredShapes_.push_back(std::move(e.shape));
    // The BVH shape reads its triangles through a pointer to this mesh, so the mesh has to outlive
    // the shape and is retired with it.
    if (e.mesh) retiredMeshes_.push_back(std::move(e.mesh));
}

// Sizes come from e.scale, so the caller stores the new scale first. Resetting the geometry also
// clears its pose, which is why place() has to follow, as syncCollider does between removing and
// re-adding the object.
void BulletBackend::buildShape(ColliderEntry& e) {
    retire(e);
    const ShapeDesc& d = e.desc;
    const Vec3 s = absVec(e.scale);
    Geometry& g = e.geometry;
    g = Geometry{};
    g.kind = d.kind;
    switch (d.kind) {
        case ShapeKind::Box: {
            // A size of 2 scaled by -3 gives a half extent of 3.
            const Vec3 h = Vec3::max(absVec(Vec3::scale(d.size, s)) * 0.5f, Vec3{kMinSize, kMinSize, kMinSize});
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet rounds box corners by the margin; keep it small against thin boxes.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            g.halfExtents = h;
            e.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            // A sphere can't stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 3)
            // becomes 1.5.
            g.radius = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinSize);
            e.shape = std::make_unique<btSphereShape>(g.radius);
            break;
        }
        case ShapeKind::Capsule:
        case ShapeKind::Controller: {
            const int axis = d.kind == ShapeKind::Controller ? 1 : std::clamp(d.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; the height
            // follows the one along it.
            const float radial = axis == 0 ? maxAbs(s.y, s.z) : axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
            g.radius = std::max(d.radius * radial, kMinSize);
            // Height includes both caps, so it can't be less than the diameter. Radius 0.5 with
            // height 2 leaves a half segment of 0.5; with height 0.6 it is raised to 1 and the
            // segment is 0.
            const float height = std::max(d.height * s[axis], 2 * g.radius);
            g.halfSegment = height * 0.5f - g.radius;
            g.axis = axis;
            const float segment = 2 * g.halfSegment;
            if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(g.radius, segment);
            else if (axis == 1) e.shape = std::make_unique<btCapsuleShape>(g.radius, segment);
            else e.shape = std::make_unique<btCapsuleShapeZ>(g.radius, segment);
            break;
        }
        case ShapeKind::Mesh: {
            auto mesh = std::make_unique<btTriangleMesh>();
            if (d.vertices && d.indices) {
                const auto& v = *d.vertices;
                const auto& idx = *d.indices;
                const int count = static_cast<int>(v.size());
                // One or two leftover indices at the end are ignored.
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                    const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
                    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                    // The signed scale is used here, so a negative one mirrors the mesh.
                    mesh->addTriangle(toBt(Vec3::scale(v[a], e.scale)), toBt(Vec3::scale(v[b], e.scale)),
                                      toBt(Vec3::scale(v[c], e.scale)));
                }
            }
            if (mesh->getNumTriangles() > 0) {
                e.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                e.mesh = std::move(mesh);
            } else {
                // With no usable triangle there is nothing to build a BVH from, and the geometry's
                // kind has to match the empty shape.
                g.kind = ShapeKind::Empty;
                e.shape = std::make_unique<btEmptyShape>();
            }
            break;
        }
        case ShapeKind::Empty:
            e.shape = std::make_unique<btEmptyShape>();
            break;
    }
    e.object.setCollisionShape(e.shape.get());
}

void BulletBackend::place(ColliderEntry& e) {
    // The offset turns with the collider even for a controller, whose shape itself stays upright.
    const Vec3 centre = e.position + e.rotation * Vec3::scale(e.desc.center, e.scale);
    const Quat rotation = e.controller ? Quat::identity() : e.rotation;
    e.geometry.setPose(centre, rotation);
    e.object.setWorldTransform(toBt(centre, rotation));
    e.object.setInterpolationWorldTransform(e.object.getWorldTransform());
    updateBounds(e);
}

// Reads the object's world transform, so place() has to run first.
void BulletBackend::computeInBody(ColliderEntry& e) {
    if (!e.body) return;
    const Transform& bt = e.body->body->transform();
    const btTransform bodyPose = toBt(bt.position(), bt.rotation());
    const btTransform inBody = bodyPose.inverse() * e.object.getWorldTransform();
    // A collider carried along by its body keeps the same relative pose, so ordinary motion
    // doesn't mark the body dirty.
    if (!nearlySame(inBody, e.inBody)) {
        e.inBody = inBody;
        e.body->dirty = true;
        bodiesDirty_ = true;
    }
}

}  // namespace shadeon::detail
