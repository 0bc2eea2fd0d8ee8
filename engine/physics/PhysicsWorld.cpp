/*
 * Turns queries, settings and frame hooks into calls on the Bullet backend. A cast first
 * normalises its direction and caps its distance, then syncs the backend so that moved objects are
 * seen where they stand now, and only then traces; overlap tests start at the sync. In a fixed
 * step, physicsStep advances the simulation and afterPhysicsStep updates the trigger volumes from
 * the resulting poses.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "core/World.h"
#include "physics/Collider.h"
#include "physics/detail/BulletBackend.h"

namespace shadeon {

namespace {

// Longer queries are cut to this length, which keeps Bullet's sweep fractions precise.
constexpr float kQueryLimit = 10000.0f;
// Floor for the radius of query shapes: zero or a negative value becomes 0.1 mm, so Bullet is not
// handed a sphere or capsule of no size.
constexpr float kMinRadius = 1e-4f;

// A unit direction and a usable length, or false when the query cannot hit anything.
bool prepare(Vec3& direction, float& maxDistance) {
    if (!(maxDistance >= 0)) return false;  // also rejects NaN
    const float length = direction.length();
    // Tested before the division, which for a zero vector would fill the direction with NaN.
    if (length < 1e-6f) return false;
    direction /= length;
    // Distances stay in metres whatever the length of the direction passed in: (0, 0, 2) with no
    // limit becomes (0, 0, 1) and 10000.
    maxDistance = std::min(maxDistance, kQueryLimit);
    return true;
}

}  // namespace

// The backend exists before the world can hand this object out. Components enabled earlier found
// no service and registered nothing, so adoptExisting picks them up at the end.
PhysicsWorld::PhysicsWorld(World& world) : world_(world), backend_(std::make_unique<detail::BulletBackend>(world)) {
    world.provide<PhysicsWorld>(this);
    world.addSubsystem(this);
    backend_->adoptExisting();
}

// Leaves the frame and withdraws the service while the backend is still alive, so that neither a
// step nor a component looking up the service reaches a destroyed one.
PhysicsWorld::~PhysicsWorld() {
    world_.removeSubsystem(this);
    world_.provide<PhysicsWorld>(nullptr);
    backend_.reset();
}

Vec3 PhysicsWorld::gravity() const { return backend_->gravity(); }
void PhysicsWorld::setGravity(Vec3 gravity) { backend_->setGravity(gravity); }
void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) { backend_->setLayersCollide(layerA, layerB, collide); }
bool PhysicsWorld::layersCollide(int layerA, int layerB) const { return backend_->layersCollide(layerA, layerB); }

void PhysicsWorld::physicsStep(World&, float fixedStep) { backend_->step(fixedStep); }
void PhysicsWorld::afterPhysicsStep(World&) { backend_->updateVolumes(); }

bool PhysicsWorld::rayCast(const Ray& ray, RayHit& hit, float maxDistance, unsigned layerMask, TriggerHits triggers) {
    return rayCast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::rayCast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, unsigned layerMask,
                           TriggerHits triggers) {
    // The direction and distance are this call's own copies, so changing them does not affect the
    // caller. When they are unusable, the method returns before the sync and leaves hit as it was.
    if (!prepare(direction, maxDistance)) return false;
    backend_->sync();
    return backend_->rayCast(origin, direction, maxDistance, {layerMask, hitTriggers(triggers)}, &hit);
}

bool PhysicsWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask, TriggerHits triggers) {
    if (!prepare(direction, maxDistance)) return false;
    backend_->sync();
    // The null result pointer asks for a yes or no only.
    return backend_->rayCast(origin, direction, maxDistance, {layerMask, hitTriggers(triggers)}, nullptr);
}

std::vector<RayHit> PhysicsWorld::rayCastAll(const Ray& ray, float maxDistance, unsigned layerMask, TriggerHits triggers) {
    // The ray is const, so its direction is copied for prepare to normalise.
    Vec3 direction = ray.direction;
    if (!prepare(direction, maxDistance)) return {};
    backend_->sync();
    return backend_->rayCastAll(ray.origin, direction, maxDistance, {layerMask, hitTriggers(triggers)});
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance,
                              unsigned layerMask, TriggerHits triggers) {
    if (!prepare(direction, maxDistance)) return false;
    backend_->sync();
    btSphereShape sphere(std::max(radius, kMinRadius));
    return backend_->sweep(sphere, origin, Quat::identity(), direction, maxDistance, {layerMask, hitTriggers(triggers)},
                           false, hit);
}

namespace {
// A capsule between two cap centres: its shape along y, and the rotation that lays y on the axis.
struct CapsuleBetween {
    // Bullet's capsule height is the distance between the cap centres, without the caps. Points
    // (0, 0, 0) and (0, 2, 0) with radius 0.5 give height 2 and centre (0, 1, 0), and the whole
    // capsule is 3 long.
    CapsuleBetween(Vec3 a, Vec3 b, float radius)
        : shape(std::max(radius, kMinRadius), (b - a).length()),
          centre((a + b) * 0.5f),
          rotation(Quat::fromToRotation(Vec3::up(), b - a)) {}
    btCapsuleShape shape;
    Vec3 centre;
    Quat rotation;
};
}  // namespace

bool PhysicsWorld::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RayHit& hit, float maxDistance,
                               unsigned layerMask, TriggerHits triggers) {
    if (!prepare(direction, maxDistance)) return false;
    backend_->sync();
    CapsuleBetween capsule(point1, point2, radius);
    return backend_->sweep(capsule.shape, capsule.centre, capsule.rotation, direction, maxDistance,
                           {layerMask, hitTriggers(triggers)}, false, hit);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, unsigned layerMask, TriggerHits triggers) {
    backend_->sync();
    btSphereShape sphere(std::max(radius, kMinRadius));
    std::vector<Collider*> out;
    for (detail::ColliderEntry* e : backend_->overlap(sphere, centre, Quat::identity(), {layerMask, hitTriggers(triggers)}))
        out.push_back(e->collider);
    return out;
}

bool PhysicsWorld::checkSphere(Vec3 centre, float radius, unsigned layerMask, TriggerHits triggers) {
    backend_->sync();
    btSphereShape sphere(std::max(radius, kMinRadius));
    // Runs the same overlap query as overlapSphere and looks only at whether the result is empty.
    return !backend_->overlap(sphere, centre, Quat::identity(), {layerMask, hitTriggers(triggers)}).empty();
}

bool PhysicsWorld::checkCapsule(Vec3 point1, Vec3 point2, float radius, unsigned layerMask, TriggerHits triggers) {
    backend_->sync();
    CapsuleBetween capsule(point1, point2, radius);
    return !backend_->overlap(capsule.shape, capsule.centre, capsule.rotation, {layerMask, hitTriggers(triggers)}).empty();
}

}  // namespace shadeon
