/*
 * Turns a scene description into a navigation mesh ahead of the scene's activation. A reader walks
 * the object tree from its roots, handing down whether a rigid body sits above and which door leaf
 * encloses the object, and sorts colliders into static shapes and door leaf boxes, picking up the
 * build settings on the way. The preparation step builds a mesh from both if settings were found,
 * then wraps the mesh, or null, in work that hands it to the navigation system on activation.
 */
#include "nav/detail/SceneGeometry.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "core/Application.h"
#include "core/DescribedValues.h"
#include "core/World.h"
#include "nav/NavAgent.h"
#include "nav/NavDoorLeaves.h"
#include "nav/NavMesh.h"
#include "nav/NavMeshSettings.h"
#include "nav/NavSystem.h"
#include "physics/Physics.h"

namespace shadeon::detail {

// Makes one collider of each kind and copies its fields, so the fallbacks follow the classes' own
// defaults rather than a second list of numbers.
ColliderDefaults ColliderDefaults::read() {
    ColliderDefaults d;
    const BoxCollider box;
    d.boxSize = box.size();
    d.boxCenter = box.center();
    const SphereCollider sphere;
    d.sphereRadius = sphere.radius();
    d.sphereCenter = sphere.center();
    const CapsuleCollider capsule;
    d.capsuleRadius = capsule.radius();
    d.capsuleHeight = capsule.height();
    d.capsuleDirection = capsule.direction();
    d.capsuleCenter = capsule.center();
    return d;
}

namespace {

class Reader {
public:
    Reader(const SceneDescription& d, const ColliderDefaults& defaults)
        : d_(d), defaults_(defaults), poses_(describedPoses(d)), leafClasses_(doorLeafClasses()) {}

    SceneNavInput run() {
        for (uint32_t r : d_.roots) visit(r, false, {});
        // Moves the result out, so a Reader is good for one run.
        return std::move(out_);
    }

private:
    template <class T>
    T value(const ObjectDesc& o, const ComponentDesc& c, std::string_view field, T fallback) const {
        // The by-value fallback is also the target of the read: a field the read leaves alone
        // comes back as the fallback.
        readDescribedField(d_, o, c, field, fallback);
        return fallback;
    }

    // The door leaf whose subtree is being visited: its index in the geometry (-1: none) and
    // the matrix from world space into the leaf object's space.
    struct Leaf {
        int index = -1;
        Mat4 fromWorld;
    };

    bool isLeafClass(const ClassInfo* cls) const {
        for (const ClassInfo* leaf : leafClasses_)
            if (describedClassIs(cls, *leaf)) return true;
        return false;
    }

    // Takes the leaf by value, so a leaf found here reaches this object's children but not its
    // siblings. The components are gone through twice because a body, agent or leaf component may
    // come after a collider in the list, and the verdict on the object must be complete before its
    // shapes are added.
    void visit(uint32_t index, bool parentHasBody, Leaf leaf) {
        const ObjectDesc& o = d_.objects[index];
        bool hasBody = parentHasBody, isAgent = false, isLeaf = false;
        for (uint32_t k = o.firstComponent; k != kNoDesc; k = d_.components[k].next) {
            const ComponentDesc& c = d_.components[k];
            // A disabled body does not hold colliders back, whereas agents and settings count even
            // when disabled.
            if (c.cls == &classInfoOf<RigidBody>() && c.enabled) hasBody = true;
            if (c.cls == &classInfoOf<NavAgent>()) isAgent = true;
            if (c.cls == &classInfoOf<NavMeshSettings>()) settings(o, c);
            if (c.enabled && isLeafClass(c.cls)) isLeaf = true;
        }
        // A body excludes its whole subtree through parentHasBody; an agent excludes just its own
        // object, as isAgent is not handed down.
        const bool counts = poses_.activeInHierarchy[index] && !hasBody && !isAgent;
        if (counts && isLeaf) {
            const Mat4& m = poses_.world[index];
            // Replaces any enclosing leaf for the rest of this subtree. The inverse is taken once
            // here and shared by the colliders below.
            leaf = {out_.geometry.addDoorLeaf(std::string(o.name), m), m.inverse()};
        }
        if (counts)
            for (uint32_t k = o.firstComponent; k != kNoDesc; k = d_.components[k].next)
                if (d_.components[k].enabled) shape(index, o, d_.components[k], leaf);
        // Children are visited under inactive objects too, because settings are read there as
        // well.
        for (uint32_t c = o.firstChild; c != kNoDesc; c = d_.objects[c].nextSibling) visit(c, hasBody, leaf);
    }

    void settings(const ObjectDesc& o, const ComponentDesc& c) {
        const std::string where = d_.fileOf(o.scope) + ": object \"" + o.where + "\": component NavMeshSettings";
        if (out_.hasSettings)
            throw SceneDataError(where + ": a scene has one NavMeshSettings (another is at " + out_.settingsLocation + ")");
        out_.hasSettings = true;
        out_.settingsLocation = "\"" + o.where + "\"";
        NavBuildSettings& s = out_.settings;
        // Each fallback is the current value in s, so a field left out keeps the default of
        // NavBuildSettings.
        s.agentRadius = value(o, c, "agentRadius", s.agentRadius);
        s.agentHeight = value(o, c, "agentHeight", s.agentHeight);
        s.agentClimb = value(o, c, "agentClimb", s.agentClimb);
        s.agentMaxSlope = value(o, c, "agentMaxSlope", s.agentMaxSlope);
        s.cellSize = value(o, c, "cellSize", s.cellSize);
        s.cellHeight = value(o, c, "cellHeight", s.cellHeight);
        s.tileSize = value(o, c, "tileSize", s.tileSize);
        if (auto problem = s.check()) throw SceneDataError(describedFieldLocation(d_, o, c, problem.field) + ": " + problem.what);
        // The full location now serves the message about a second settings component and the one
        // for a failed build.
        out_.settingsLocation = where;
    }

    void shape(uint32_t index, const ObjectDesc& o, const ComponentDesc& c, const Leaf& leaf) {
        // The comparisons further down are for exact classes, so a collider of some other class
        // passes this test but adds nothing.
        if (!describedClassIs(c.cls, classInfoOf<Collider>()) || c.cls == &classInfoOf<CharacterController>()) return;
        if (value(o, c, "isTrigger", false)) return;
        const Mat4& m = poses_.world[index];
        if (leaf.index >= 0) {
            leafShape(leaf, m, o, c);
            return;
        }
        NavGeometry& g = out_.geometry;
        const ColliderDefaults& f = defaults_;
        if (c.cls == &classInfoOf<BoxCollider>()) {
            g.addBox(m, value(o, c, "center", f.boxCenter), value(o, c, "size", f.boxSize));
        } else if (c.cls == &classInfoOf<SphereCollider>()) {
            g.addSphere(m, value(o, c, "center", f.sphereCenter), value(o, c, "radius", f.sphereRadius));
        } else if (c.cls == &classInfoOf<CapsuleCollider>()) {
            g.addCapsule(m, value(o, c, "center", f.capsuleCenter), value(o, c, "radius", f.capsuleRadius),
                         value(o, c, "height", f.capsuleHeight), value(o, c, "direction", f.capsuleDirection));
        } else if (c.cls == &classInfoOf<MeshCollider>()) {
            g.addMesh(m, value(o, c, "vertices", std::vector<Vec3>{}), value(o, c, "indices", std::vector<int>{}));
        }
    }

    // A collider of a door leaf, as a box in the leaf's space (round shapes and meshes by the
    // box around them).
    void leafShape(const Leaf& leaf, const Mat4& m, const ObjectDesc& o, const ComponentDesc& c) {
        const ColliderDefaults& f = defaults_;
        // Goes from the collider's space to the world, then into the leaf's space. With no
        // rotation or scale, a leaf at x = 5 and a collider at x = 6 give an offset of 1.
        const Mat4 toLeaf = leaf.fromWorld * m;
        NavGeometry& g = out_.geometry;
        if (c.cls == &classInfoOf<BoxCollider>()) {
            g.addDoorLeafBox(leaf.index, toLeaf, value(o, c, "center", f.boxCenter), value(o, c, "size", f.boxSize));
        } else if (c.cls == &classInfoOf<SphereCollider>()) {
            const float d = 2 * value(o, c, "radius", f.sphereRadius);
            g.addDoorLeafBox(leaf.index, toLeaf, value(o, c, "center", f.sphereCenter), {d, d, d});
        } else if (c.cls == &classInfoOf<CapsuleCollider>()) {
            const float r = value(o, c, "radius", f.capsuleRadius);
            // The height includes both round ends, so it cannot be less than the diameter: radius
            // 0.5 with height 0.6 counts as 1. The height goes on the capsule's axis and the
            // diameter on the other two, so radius 0.3, height 2 and direction 1 give a box of 0.6
            // x 2 x 0.6.
            const float h = std::max(2 * r, value(o, c, "height", f.capsuleHeight));
            const int axis = value(o, c, "direction", f.capsuleDirection);
            g.addDoorLeafBox(leaf.index, toLeaf, value(o, c, "center", f.capsuleCenter),
                             {axis == 0 ? h : 2 * r, axis == 1 ? h : 2 * r, axis == 2 ? h : 2 * r});
        } else if (c.cls == &classInfoOf<MeshCollider>()) {
            const auto vertices = value(o, c, "vertices", std::vector<Vec3>{});
            // The bounds start from the first vertex, so there has to be one.
            if (vertices.empty()) return;
            Vec3 lo = vertices[0], hi = vertices[0];
            for (const Vec3& v : vertices) {
                lo = Vec3::min(lo, v);
                hi = Vec3::max(hi, v);
            }
            g.addDoorLeafBox(leaf.index, toLeaf, (lo + hi) * 0.5f, hi - lo);
        }
    }

    const SceneDescription& d_;
    const ColliderDefaults& defaults_;
    DescribedPoses poses_;
    std::vector<const ClassInfo*> leafClasses_;
    SceneNavInput out_;
};

// Installs the scene's mesh (or none) as the scene becomes active.
class NavWork final : public PreparedSceneWork {
public:
    explicit NavWork(std::shared_ptr<NavMesh> mesh) : mesh_(std::move(mesh)) {}
    void activate(World& world) override {
        // A null mesh is passed on too, which is how a scene without settings ends up with none.
        // The pointer is given up here, so a second call would pass null.
        if (NavSystem* nav = world.tryService<NavSystem>()) nav->setMesh(std::move(mesh_));
    }

private:
    std::shared_ptr<NavMesh> mesh_;
};

}  // namespace

SceneNavInput readSceneNav(const SceneDescription& description, const ColliderDefaults& defaults) {
    return Reader(description, defaults).run();
}

std::unique_ptr<PreparedSceneWork> NavPreparation::prepare(const SceneDescription& description) const {
    // Stays outside the try block, so errors from reading keep their own location and are not
    // prefixed with that of the settings.
    SceneNavInput input = readSceneNav(description, defaults_);
    if (!input.hasSettings) return std::make_unique<NavWork>(nullptr);
    try {
        const std::string cacheDir =
            app_ && !app_->dataDir().empty() ? (std::filesystem::path(app_->dataDir()) / "navmesh").string() : std::string();
        return std::make_unique<NavWork>(NavMesh::build(input.geometry, input.settings, cacheDir));
    } catch (const std::exception& e) {
        throw SceneDataError(input.settingsLocation + ": " + e.what());
    }
}

}  // namespace shadeon::detail
