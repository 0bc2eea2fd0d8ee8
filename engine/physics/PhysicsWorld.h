#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "core/Layers.h"
#include "core/Subsystem.h"
#include "math/Ray.h"
#include "math/Vec3.h"
#include "physics/RayHit.h"

namespace shadeon {

class Collider;
class World;

namespace detail {
class BulletBackend;
}

// Whether a query reports trigger colliders.
enum class TriggerHits {
    Default,  // as PhysicsWorld::queriesHitTriggers() says
    Hit,
    Ignore,
};

// The physics of one world: the collision world with every enabled collider, the rigid-body
// simulation (one step per fixed step), trigger volume notifications after each step, and the
// queries scripts use. Construct one per World after the world (and destroy it before the world);
// it offers itself as world.service<PhysicsWorld>(), takes over the colliders and bodies already
// enabled, and joins the world's frame until it is destroyed.
//
// Queries see every collider as it stands now: objects that scripts moved since the last step
// are seen at their new poses. Layer masks have bit n set for layer n.
class PhysicsWorld final : public Subsystem {
public:
    static constexpr unsigned kAllLayers = 0xffffffffu;
    // Every layer except "Ignore Raycast" (layer 2).
    static constexpr unsigned kDefaultRaycastLayers = ~Layers::maskOf(2);
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }

    // [Unit: m/s^2] Default (0, -9.81, 0).
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // Whether colliders on the two layers meet at all: rigid-body contacts, character controller
    // moves and trigger volumes (queries use their layer mask instead). All pairs meet by default.
    // [Limit: 0 <= layer < 32]
    void setLayersCollide(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // Whether queries report trigger colliders when they pass TriggerHits::Default. Default true.
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // ---- queries. A ray or sweep that starts inside (or touching) a collider does not report it.
    // Distances beyond 10 km count as 10 km; a zero direction hits nothing.

    // The nearest collider along the ray within maxDistance. [Unit: m] [Limit: maxDistance >= 0]
    bool rayCast(const Ray& ray, RayHit& hit, float maxDistance = kNoLimit, unsigned layerMask = kDefaultRaycastLayers,
                 TriggerHits triggers = TriggerHits::Default);
    bool rayCast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance = kNoLimit,
                 unsigned layerMask = kDefaultRaycastLayers, TriggerHits triggers = TriggerHits::Default);
    // Whether anything is hit.
    bool rayCast(Vec3 origin, Vec3 direction, float maxDistance = kNoLimit, unsigned layerMask = kDefaultRaycastLayers,
                 TriggerHits triggers = TriggerHits::Default);
    // Every collider along the ray (its nearest contact each), nearest first.
    std::vector<RayHit> rayCastAll(const Ray& ray, float maxDistance = kNoLimit, unsigned layerMask = kDefaultRaycastLayers,
                                   TriggerHits triggers = TriggerHits::Default);

    // Sweeps a sphere from `origin` along `direction`; hit.distance is how far its centre
    // travelled. [Unit: m] [Limit: radius > 0]
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance = kNoLimit,
                    unsigned layerMask = kDefaultRaycastLayers, TriggerHits triggers = TriggerHits::Default);
    // Sweeps a capsule whose cap centres are point1 and point2.
    bool capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RayHit& hit, float maxDistance = kNoLimit,
                     unsigned layerMask = kDefaultRaycastLayers, TriggerHits triggers = TriggerHits::Default);

    // Colliders whose shape overlaps the sphere, in the order they were registered.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, unsigned layerMask = kAllLayers,
                                         TriggerHits triggers = TriggerHits::Default);
    // Whether any collider overlaps the sphere, or the capsule with cap centres point1 and point2.
    bool checkSphere(Vec3 centre, float radius, unsigned layerMask = kDefaultRaycastLayers,
                     TriggerHits triggers = TriggerHits::Default);
    bool checkCapsule(Vec3 point1, Vec3 point2, float radius, unsigned layerMask = kDefaultRaycastLayers,
                      TriggerHits triggers = TriggerHits::Default);

    // ---- frame hooks
    void physicsStep(World& world, float fixedStep) override;
    void afterPhysicsStep(World& world) override;

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    friend class WheelCollider;
    detail::BulletBackend& backend() { return *backend_; }
    bool hitTriggers(TriggerHits triggers) const {
        return triggers == TriggerHits::Default ? queriesHitTriggers_ : triggers == TriggerHits::Hit;
    }

    World& world_;
    bool queriesHitTriggers_ = true;
    std::unique_ptr<detail::BulletBackend> backend_;
};

}  // namespace shadeon
