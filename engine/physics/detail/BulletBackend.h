#pragma once
// The Bullet side of the physics module. Included only by the module's .cpp files.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "core/Layers.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "math/Quat.h"
#include "math/Vec3.h"
#include "physics/Collider.h"
#include "physics/CollisionFlags.h"
#include "physics/ControllerHit.h"
#include "physics/RayHit.h"
#include "physics/detail/DbvtWalk.h"
#include "physics/detail/Geometry.h"
#include "physics/detail/QueryTree.h"
#include "physics/detail/QueryWalk.h"
#include "physics/detail/ShapeDesc.h"

namespace shadeon {
class CharacterController;
class Collider;
class RigidBody;
class Transform;
class WheelCollider;
class World;
}  // namespace shadeon

namespace shadeon::detail {

class BulletBackend;
struct BodyEntry;

// What a Bullet collision object stands for (its user index; the user pointer is the entry).
enum EntryKind : int { kColliderEntry = 1, kBodyEntry = 2 };

// Broadphase groups. Only bodies take part in Bullet's own contact pairs; triggers and the
// colliders of bodies ("query shapes") are there for queries and trigger volumes only.
enum FilterGroup : int {
    kGroupBody = 1,
    kGroupStatic = 2,
    kGroupController = 4,
    kGroupQuery = 8,
};

// One registered collider (or character controller).
struct ColliderEntry {
    ColliderEntry(BulletBackend& b, Collider& c) : collider(&c), backend(b), ref(&c) {}
    ColliderEntry(const ColliderEntry&) = delete;
    ColliderEntry& operator=(const ColliderEntry&) = delete;

    // The object's layer, read again only after some layer changed.
    int layer() const {
        if (layerSeen != SceneObject::layerEpoch()) {
            cachedLayer = collider->object().layer();
            layerSeen = SceneObject::layerEpoch();
        }
        return cachedLayer;
    }

    // What a query's leaf test reads comes first, together, so a test touches few cache lines.
    Collider* collider;
    uint64_t order = 0;  // registration order: ties and notification order follow it
    mutable uint64_t layerSeen = 0;  // the layer epoch when cachedLayer was read (0: never)
    mutable int cachedLayer = 0;
    bool controller = false;
    bool trigger = false;
    bool inVolumePhase = false;  // its proxy lives in the volumes' broadphase
    BodyEntry* body = nullptr;
    Geometry geometry;
    BulletBackend& backend;
    Ref<Collider> ref;
    ShapeDesc desc;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    // The transform's pose when the shape was last placed.
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    const Transform* parent = nullptr;
    // The pose epoch when the pose above was last compared with the transform's (0: never):
    // while neither the transform nor a parent changed since, nothing needs comparing.
    uint64_t syncedEpoch = 0;
    btTransform inBody = btTransform::getIdentity();  // pose in the body's frame
    uint64_t clearVersion = ~0ull;  // controllers: geometry version after their last move
    QueryTree* queryTree = nullptr;  // the query tree holding its box, if any
    int querySlot = -1;              // its box there
};

// One registered rigid body.
struct BodyEntry {
    BodyEntry(BulletBackend& b, RigidBody& r) : backend(b), body(&r) {}
    BodyEntry(const BodyEntry&) = delete;
    BodyEntry& operator=(const BodyEntry&) = delete;

    BulletBackend& backend;
    RigidBody* body;
    uint64_t order = 0;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderEntry*> colliders;  // attached, in registration order
    // The transform's pose as last read or written.
    Vec3 position;
    Quat rotation;
    bool dirty = true;  // shape or settings must be rebuilt
    bool inWorld = false;
    bool meshWarned = false;
};

// One registered wheel collider.
struct WheelEntry {
    WheelEntry(BulletBackend& b, WheelCollider& w) : backend(b), wheel(&w) {}
    WheelEntry(const WheelEntry&) = delete;
    WheelEntry& operator=(const WheelEntry&) = delete;

    BulletBackend& backend;
    WheelCollider* wheel;
    uint64_t order = 0;
    BodyEntry* body = nullptr;  // the body it holds up, when usable
    Vec3 mountBefore;           // where its mount was when the step began
};

// The wheels of one body, stepped together by Bullet's raycast vehicle (an action of the
// dynamics world). Rebuilt whenever a wheel joins or leaves; the wheels' settings, drive and pose
// on the body are handed over before every step.
struct VehicleEntry {
    BodyEntry* body = nullptr;
    std::vector<WheelEntry*> wheels;  // in registration order; wheel i is Bullet's wheel i
    std::unique_ptr<btVehicleRaycaster> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// Which colliders a query or a controller move sees.
struct QueryFilter {
    unsigned mask = 0xffffffffu;  // layer mask
    bool triggers = true;
    // A character controller moving: it sees neither itself, nor colliders on its own object or
    // below it, nor triggers, nor layers the layer matrix keeps apart from its own.
    const ColliderEntry* mover = nullptr;
    // Colliders moving with this body are not seen (a vehicle's wheels looking for ground).
    const BodyEntry* skipBody = nullptr;
    bool accepts(const ColliderEntry& e) const {
        if (mover) return acceptsForMover(e);
        if (!(mask & Layers::maskOf(e.layer()))) return false;
        if (skipBody && e.body == skipBody) return false;
        return triggers || !e.trigger;
    }

private:
    bool acceptsForMover(const ColliderEntry& e) const;
};

// The colliders a controller may meet during one move: the query trees walked once over a box
// around the move, each accepted collider with its tree box. A sweep that stays inside the box
// picks its candidates from here, in the same order a walk of its own would find them.
struct MoveNeighbourhood {
    // What the entries depend on besides the mover's own moves; while none of it changes, the
    // next move of the same controller may use them again (see BulletController.cpp).
    struct Stamp {
        const ColliderEntry* owner = nullptr;
        uint64_t mirroredEpoch = 0, geometryVersion = 0, layerEpoch = 0;
        uint32_t layerRow = 0;  // the owner's row of the layer collision matrix
        std::size_t colliders = 0;
        bool operator==(const Stamp&) const = default;
    };
    bool built = false;
    bool exactOnly = false;  // every entry is swept exactly (its answer is independent of order)
    Stamp stamp;
    btVector3 min, max;
    std::vector<std::pair<ColliderEntry*, QueryWalk::LeafBox>> entries;
    bool covers(const btVector3& lo, const btVector3& hi) const {
        return built && lo.x() >= min.x() && lo.y() >= min.y() && lo.z() >= min.z() && hi.x() <= max.x() &&
               hi.y() <= max.y() && hi.z() <= max.z();
    }
};

// Two colliders overlapping in a trigger volume; a < b in registration order.
struct VolumePair {
    uint64_t orderA = 0, orderB = 0;
    Ref<Collider> a, b;
    bool entered = false;  // the enter notification went out
};

class BulletBackend {
public:
    explicit BulletBackend(World& world);
    ~BulletBackend();
    BulletBackend(const BulletBackend&) = delete;
    BulletBackend& operator=(const BulletBackend&) = delete;

    World& world() const { return world_; }

    // ---- registration (from the components' enable and disable steps)
    void addCollider(Collider& collider);
    void removeCollider(ColliderEntry& entry);
    // The collider's shape description, trigger flag or moving-party flag changed.
    void colliderChanged(ColliderEntry& entry);
    void addBody(RigidBody& body);
    void removeBody(BodyEntry& entry);
    void bodyChanged(BodyEntry& entry);
    void markMoversDirty() { moversDirty_ = true; }
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelEntry& entry);
    // Bullet's contact pairs all have a dynamic body in them. Without one, the broadphase need
    // not look for pairs whenever something moves (no pair would pass the group filter), and is
    // told so; with one it looks at once, as usual.
    void deferPairsWhileNothingFalls() { broadphase_->m_deferedcollide = dynamicBodies_ == 0; }
    // Registers the enabled colliders and bodies already in the world.
    void adoptExisting();

    // ---- settings
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // ---- rigid bodies
    btRigidBody* readyBody(BodyEntry& entry);  // the Bullet body, rebuilt first when needed

    // ---- the frame
    // Brings every Bullet pose and shape up to date with the transforms.
    void sync();
    void step(float seconds);
    // Trigger volume pairs: notifications for this step.
    void updateVolumes();

    // ---- queries (against the poses as they are: call sync() first). `dir` is a unit vector.
    bool rayCast(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& filter, RayHit* hit);
    std::vector<RayHit> rayCastAll(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& filter);
    // Sweeps `shape` (a convex shape) from `from` along `dir`. Colliders the shape touches at
    // its start are skipped unless `keepStartContacts`.
    bool sweep(const btConvexShape& shape, Vec3 from, Quat rotation, Vec3 dir, float maxDistance,
               const QueryFilter& filter, bool keepStartContacts, RayHit& hit);
    // Sweeps a controller's capsule (exactly where the obstacle allows, else through Bullet);
    // contacts it already touches count when moving into them.
    // `near`, when given, holds the move's neighbourhood (see gatherNeighbourhood).
    bool sweepController(ColliderEntry& self, Vec3 centre, Vec3 dir, float length, const QueryFilter& filter,
                         RayHit& hit, const ColliderEntry** touched, const MoveNeighbourhood* near = nullptr);
    // Fills `near` with the accepted colliders whose tree boxes overlap [min, max].
    void gatherNeighbourhood(const btVector3& min, const btVector3& max, const QueryFilter& filter,
                             MoveNeighbourhood& near);
    // Registered colliders overlapping the shape, in registration order.
    std::vector<ColliderEntry*> overlap(btCollisionShape& shape, Vec3 position, Quat rotation,
                                        const QueryFilter& filter);

    // ---- character controllers
    struct Contact {
        ControllerHit hit;
        Ref<Collider> collider;
    };
    struct MoveOutcome {
        Vec3 displacement;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<Contact> contacts;
    };
    // Plans and applies the move (the transform is moved); contacts are for the caller to report.
    MoveOutcome moveController(ColliderEntry& entry, Vec3 offset, bool grounded);

    // Query-facing view of an entry.
    static ColliderEntry* colliderOf(const btCollisionObject* object) {
        return object->getUserIndex() == kColliderEntry ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
    }
    static ColliderEntry* colliderOf(const btBroadphaseProxy* proxy) {
        return colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    static RigidBody* bodyOf(const ColliderEntry& entry);
    void fillHit(const ColliderEntry& entry, RayHit& hit) const;

private:
    friend class ControllerQueries;

    // shapes and poses
    void buildShape(ColliderEntry& e);
    void place(ColliderEntry& e);
    bool syncCollider(ColliderEntry& e);
    void syncBody(BodyEntry& b);
    void syncAll();
    void syncSubtree(Transform& top);
    void rebuildBody(BodyEntry& b);
    void flushBodies();
    void writeBack();
    void addObject(ColliderEntry& e);
    void removeObject(ColliderEntry& e);
    void updateBounds(ColliderEntry& e);
    // The query trees follow the broadphase boxes of the colliders.
    void enterQueryTree(ColliderEntry& e);
    void leaveQueryTree(ColliderEntry& e);
    // The prepared trees a ray query with `filter` walks: the volumes' only when it may see
    // triggers (else null).
    struct RayTrees {
        const QueryTree *solids, *moving, *volumes;
    };
    // The prepared trees of broadphase_'s colliders, for box walks.
    void prepareSolidTrees() {
        solidTree_.prepare();
        movingTree_.prepare();
    }
    RayTrees rayTrees(const QueryFilter& filter) {
        solidTree_.prepare();
        movingTree_.prepare();
        if (!volumesSeenBy(filter)) return {&solidTree_, &movingTree_, nullptr};
        volumeTree_.prepare();
        return {&solidTree_, &movingTree_, &volumeTree_};
    }
    // The volumes' broadphase when a query with `filter` may see triggers, else null.
    const btDbvtBroadphase* volumesSeenBy(const QueryFilter& filter) const {
        return filter.triggers && !filter.mover && volumeCount_ > 0 ? volumePhase_.get() : nullptr;
    }
    // Registered triggers accepted by `filter` whose bounds overlap [min, max], in the order found.
    void volumesIn(const btVector3& min, const btVector3& max, const QueryFilter& filter,
                   std::vector<ColliderEntry*>& out);
    void updateRole(ColliderEntry& e);
    void computeInBody(ColliderEntry& e);
    void attach(ColliderEntry& e, BodyEntry* body);
    // The nearest registered body on the component's object or a parent.
    BodyEntry* findBody(const Component& c) const;
    void wakeBodiesNear(const btVector3& min, const btVector3& max);
    void retire(ColliderEntry& e);
    void refreshMovers();
    bool isMover(const ColliderEntry& e) const;
    void leaveAll(ColliderEntry& e);
    void deliverLeaves();
    // vehicles: the wheels of each body as one Bullet raycast vehicle, before and after a step
    void prepareVehicles(float seconds);
    void finishVehicles(float seconds);
    void rebuildVehicles();
    void dropVehicles();
    void dropVehicleOf(BodyEntry& b);
    bool overlapping(ColliderEntry& a, ColliderEntry& b);
    bool layerPairAllowed(int a, int b) const { return (collide_[a & 31] >> (b & 31)) & 1u; }

    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> collide_;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    // Trigger volumes live in a broadphase of their own, outside the Bullet world: they take part
    // in no Bullet contact, so movers' bounds updates and controller sweeps never walk past them.
    // Queries that see triggers walk both.
    std::unique_ptr<btDbvtBroadphase> volumePhase_;
    int volumeCount_ = 0;  // proxies in it
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodyEntry>> bodies_;         // registration order
    std::vector<ColliderEntry*> movers_;                     // moving parties, registration order
    std::vector<std::unique_ptr<WheelEntry>> wheels_;        // registration order
    std::vector<std::unique_ptr<VehicleEntry>> vehicles_;    // in the order of their bodies
    bool vehiclesDirty_ = false;
    bool moversDirty_ = true;
    int triggerCount_ = 0;  // registered triggers, counted with the movers
    int dynamicBodies_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t syncedEpoch_ = ~0ull;
    // Grows whenever something other than a controller's own move changes the geometry, so a
    // controller knows when it must look for overlaps before moving.
    uint64_t geometryVersion_ = 0;
    bool bodiesDirty_ = false;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes_;

    DbvtWalk walk_;
    // Ray queries walk these instead of Bullet's trees; they hold the same boxes as the proxies.
    // broadphase_'s colliders are split in two: those that stand still unless a script moves
    // them, and those that move all the time (controllers, colliders of bodies), so that the
    // movers' refits and rebuilds leave the larger tree alone. Triggers have the third.
    QueryTree solidTree_, movingTree_, volumeTree_;
    QueryWalk rayWalk_;
    // Broadphase insertions since its trees were last rebuilt; many of them leave poor trees.
    int treeInsertions_ = 0;
    std::vector<ColliderEntry*> candidates_;
    MoveNeighbourhood neighbourhood_;  // of the controller move under way

    std::vector<VolumePair> pairs_;  // sorted by (orderA, orderB)
    // Leave notifications owed for a collider that just stopped taking part.
    struct PendingLeave {
        Ref<Collider> self, other;
        bool selfFirst = true;  // self is the pair's first collider
    };
    std::vector<PendingLeave> pendingLeaves_;
};

}  // namespace shadeon::detail
