// Ray casts, sweeps and overlap tests against the registered colliders.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "core/Layers.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/Collider.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"
#include "physics/detail/CapsuleSweep.h"
#include "physics/detail/RayShapes.h"
#include "physics/detail/ShapeOverlap.h"

namespace shadeon::detail {

// Decides what can block a mover, which must be set. Besides the mask, both layers must collide
// with each other. Triggers never block, nor does the mover itself, nor a collider below it in the
// hierarchy, which travels along and would otherwise stand in its way.
bool QueryFilter::acceptsForMover(const ColliderEntry& e) const {
    const int layer = e.layer();
    if (!(mask & Layers::maskOf(layer))) return false;
    if (&e == mover || e.trigger) return false;
    if (!mover->backend.layersCollide(mover->layer(), layer)) return false;
    return !e.collider->transform().isChildOf(mover->collider->transform());
}

namespace {

// Front faces of a triangle mesh along a ray in the mesh's frame.
class MeshRay final : public btTriangleRaycastCallback {
public:
    // With back faces filtered out, a ray that starts inside a closed mesh passes out through its
    // surface without a hit.
    MeshRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    // Bullet takes the returned fraction as its new limit and then reports only nearer triangles,
    // so the last values stored belong to the nearest hit. The normal stays in the mesh's frame.
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangleIndex) override {
        hit = true;
        this->normal = normal;
        this->fraction = fraction;
        triangle = triangleIndex;
        return fraction;
    }
    bool hit = false;
    btVector3 normal;
    btScalar fraction = 1;
    int triangle = -1;
};

// A ray from a NaN or infinite origin would pass every box test and "hit" shapes at NaN distances.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Where a ray enters and leaves an axis-aligned box; false when it misses.
bool rayAabb(Vec3 o, Vec3 d, const btVector3& min, const btVector3& max, float& enter, float& exit) {
    // Intersects the stretches the ray spends between each pair of faces. Starting at 0 makes a
    // ray that begins inside the box enter at 0. For example, from x = -5 along +x, a box from -1
    // to 1 gives enter = 4 and exit = 6.
    enter = 0;
    exit = INFINITY;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by almost zero. It either misses the box
        // outright or this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < min[i] || o[i] > max[i]) return false;
            continue;
        }
        float t1 = (min[i] - o[i]) / d[i], t2 = (max[i] - o[i]) / d[i];
        // A ray running towards the negative end of the axis meets the max face first.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    return true;
}

// The exact first contact of a ray with one collider within maxDistance. `length` is the whole
// query's: a mesh is cast along the same stretch however far the query has got, so its answer
// does not depend on the order the colliders are met in.
bool rayEntry(const ColliderEntry& e, Vec3 o, Vec3 d, float maxDistance, float length, float& distance, Vec3& normal,
              int& triangle) {
    // Solid shapes are solved in closed form in world space from the stored geometry. Only a mesh
    // goes through Bullet, and only a mesh writes `triangle`, so the caller must preset it to -1.
    const Geometry& g = e.geometry;
    switch (g.kind) {
        case ShapeKind::Box:
            return rayBox(o, d, maxDistance, g.centre, g.rotation, g.halfExtents, distance, normal);
        case ShapeKind::Sphere:
            return raySphere(o, d, maxDistance, g.centre, g.radius, distance, normal);
        case ShapeKind::Capsule:
        case ShapeKind::Controller: {
            Vec3 axis;
            // The segment's local axis, 0 to 2 for x to z, becomes a unit vector that the rotation
            // then turns into world space.
            axis[g.axis] = 1;
            return rayCapsule(o, d, maxDistance, g.centre, g.rotation * axis, g.halfSegment, g.radius, distance, normal);
        }
        case ShapeKind::Mesh: {
            // Cast only the stretch inside the mesh's bounds, for precision over long rays.
            const btBroadphaseProxy* proxy = e.object.getBroadphaseHandle();
            float enter = 0, exit = 0;
            // A collider without a broadphase proxy has no bounds to clip against and counts as
            // missed.
            if (!proxy || !rayAabb(o, d, proxy->m_aabbMin, proxy->m_aabbMax, enter, exit)) return false;
            exit = std::min(exit, length);
            // maxDistance, which shrinks as nearer hits turn up, only rejects here. It must not
            // shorten the stretch that is cast, or rounding would vary with the order of the walk.
            if (enter > exit || enter > maxDistance) return false;
            const btTransform& w = e.object.getWorldTransform();
            const btTransform toLocal = w.inverse();
            const btVector3 from = toLocal * toBt(o + d * enter);
            const btVector3 to = toLocal * toBt(o + d * exit);
            MeshRay ray(from, to);
            static_cast<btBvhTriangleMeshShape*>(e.shape.get())->performRaycast(&ray, from, to);
            if (!ray.hit) return false;
            // The fraction covers only the clipped stretch: with enter = 4, exit = 10 and fraction
            // 0.5, the hit lies at 4 + 0.5 * 6 = 7.
            distance = enter + ray.fraction * (exit - enter);
            if (distance > maxDistance) return false;
            normal = fromBt(w.getBasis() * ray.normal).normalized();
            triangle = ray.triangle;
            return true;
        }
        case ShapeKind::Empty:
            break;
    }
    return false;
}

// Keeps the nearest accepted hit of a convex sweep. Bullet reads m_closestHitFraction to skip
// farther objects, so one visitor can be passed through several sweeps over the same path and
// still end with the nearest overall. keepStart decides whether contacts at fraction 0 count.
class SweepVisitor final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepVisitor(const QueryFilter& filter, bool keepStart) : filter_(filter), keepStart_(keepStart) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* e = BulletBackend::colliderOf(proxy);
        return e && filter_.accepts(*e);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!keepStart_ && r.m_hitFraction <= 0) return m_closestHitFraction;  // touching at the start
        const ColliderEntry* e = BulletBackend::colliderOf(r.m_hitCollisionObject);
        if (!e) return m_closestHitFraction;
        // At equal distance the collider with the lower order stays, so the result does not hang
        // on which one Bullet reports first.
        if (best && r.m_hitFraction == m_closestHitFraction && best->order < e->order) return m_closestHitFraction;
        best = e;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite the name, Bullet delivers this point in world space.
        point = r.m_hitPointLocal;
        // Other shapes may fill in shape info too, but only for a mesh is the index a triangle.
        triangle = r.m_localShapeInfo && e->geometry.kind == ShapeKind::Mesh ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }

    const ColliderEntry* best = nullptr;
    btVector3 normal, point;
    int triangle = -1;

private:
    const QueryFilter& filter_;
    bool keepStart_;
};

// Gathers the colliders that truly penetrate the probe. A collider is added once per contact
// point, so the list can hold duplicates, which overlap() removes.
class OverlapVisitor final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapVisitor(const QueryFilter& filter, const btCollisionObject& probe) : filter_(filter), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* e = BulletBackend::colliderOf(proxy);
        return e && filter_.accepts(*e);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that merely touch or lie slightly apart; only a negative
        // distance is penetration.
        if (cp.getDistance() >= 0) return 0;
        // Bullet may pass the probe as either side of the pair.
        const btCollisionObject* other = a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
        if (ColliderEntry* e = BulletBackend::colliderOf(other)) found.push_back(e);
        return 0;
    }
    std::vector<ColliderEntry*> found;

private:
    const QueryFilter& filter_;
    const btCollisionObject& probe_;
};

// Answers yes or no for one pair, by the same rule as OverlapVisitor: any contact with negative
// distance counts.
class PairOverlap final : public btCollisionWorld::ContactResultCallback {
public:
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        if (cp.getDistance() < 0) overlapping = true;
        return 0;
    }
    bool overlapping = false;
};

}  // namespace

// Finds the nearest hit. The tree walk calls back with its current reach and continues with
// whatever the callback returns, so each accepted hit shortens the rest of the walk. Without a
// hit, *hit is left untouched; a null `hit` asks only whether something is there.
bool BulletBackend::rayCast(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& filter, RayHit* hit) {
    if (!finite(origin)) return false;
    const ColliderEntry* best = nullptr;
    float bestDistance = maxDistance;
    Vec3 bestNormal;
    int bestTriangle = -1;
    const RayTrees trees = rayTrees(filter);
    rayWalk_.ray({trees.solids, trees.moving, trees.volumes}, origin, dir, maxDistance, [&](const ColliderEntry* e, float reach) {
        if (!filter.accepts(*e)) return reach;
        float d = 0;
        Vec3 n;
        int triangle = -1;
        if (!rayEntry(*e, origin, dir, reach, maxDistance, d, n, triangle)) return reach;
        // A hit exactly at the current reach still gets this far, so a tie is settled by the lower
        // order and not by the walk.
        if (best && (d > bestDistance || (d == bestDistance && e->order > best->order))) return reach;
        best = e;
        bestDistance = d;
        bestNormal = n;
        bestTriangle = triangle;
        return d;
    });
    if (!best) return false;
    if (hit) {
        *hit = RayHit{};
        hit->point = origin + dir * bestDistance;
        hit->normal = bestNormal;
        hit->distance = bestDistance;
        hit->triangleIndex = bestTriangle;
        fillHit(*best, *hit);
    }
    return true;
}

// Returns every accepted collider's first contact, nearest first. The order travels beside each
// hit only to settle equal distances.
std::vector<RayHit> BulletBackend::rayCastAll(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& filter) {
    if (!finite(origin)) return {};
    std::vector<std::pair<RayHit, uint64_t>> found;
    const RayTrees trees = rayTrees(filter);
    rayWalk_.ray({trees.solids, trees.moving, trees.volumes}, origin, dir, maxDistance, [&](const ColliderEntry* e, float reach) {
        if (!filter.accepts(*e)) return reach;
        RayHit h;
        if (!rayEntry(*e, origin, dir, reach, maxDistance, h.distance, h.normal, h.triangleIndex)) return reach;
        h.point = origin + dir * h.distance;
        fillHit(*e, h);
        found.emplace_back(h, e->order);
        // The reach is handed back unshortened; returning the hit's distance would lose the
        // colliders behind it.
        return reach;
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance : a.second < b.second;
    });
    std::vector<RayHit> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.first);
    return out;
}

bool BulletBackend::sweep(const btConvexShape& shape, Vec3 from, Quat rotation, Vec3 dir, float maxDistance,
                          const QueryFilter& filter, bool keepStartContacts, RayHit& hit) {
    // Without a length there is no path to sweep, so even shapes already overlapping are not
    // reported.
    if (maxDistance <= 0) return false;
    SweepVisitor visitor(filter, keepStartContacts);
    const btTransform start = toBt(from, rotation), end = toBt(from + dir * maxDistance, rotation);
    dynamics_->convexSweepTest(&shape, start, end, visitor);
    // Triggers are kept in a broadphase of their own, which the world's sweep does not visit. They
    // go through the same visitor, so they compete with the solid hit already found.
    if (volumesSeenBy(filter)) {
        // The triggers the swept bounds touch, each swept against as the world sweeps its own.
        btVector3 min, max, endMin, endMax;
        shape.getAabb(start, min, max);
        shape.getAabb(end, endMin, endMax);
        // The rotation is constant along the sweep, so the union of the start and end bounds
        // encloses the whole path.
        min.setMin(endMin);
        max.setMax(endMax);
        std::vector<ColliderEntry*> volumes;
        volumesIn(min, max, filter, volumes);
        for (ColliderEntry* e : volumes) {
            // Nothing can be nearer than a contact at the start.
            if (visitor.m_closestHitFraction == 0) break;
            btCollisionWorld::objectQuerySingle(&shape, start, end, &e->object, e->object.getCollisionShape(),
                                                e->object.getWorldTransform(), visitor, 0);
        }
    }
    if (!visitor.best) return false;
    hit = RayHit{};
    // Fractions run from 0 to 1 along the path: 0.25 of a sweep of 8 is a distance of 2.
    hit.distance = visitor.m_closestHitFraction * maxDistance;
    hit.point = fromBt(visitor.point);
    hit.normal = fromBt(visitor.normal).normalized();
    // The reported normal must face against the motion, whichever way Bullet oriented it.
    if (Vec3::dot(hit.normal, dir) > 0) hit.normal = -hit.normal;
    hit.triangleIndex = visitor.triangle;
    fillHit(*visitor.best, hit);
    return true;
}

// Appends to `out` without clearing it. Only bounding boxes are compared, so callers still have to
// test the shapes themselves.
void BulletBackend::volumesIn(const btVector3& min, const btVector3& max, const QueryFilter& filter,
                              std::vector<ColliderEntry*>& out) {
    walk_.box(*volumePhase_, min, max, [&](const btBroadphaseProxy* proxy, const btDbvtVolume&) {
        ColliderEntry* e = colliderOf(proxy);
        if (e && filter.accepts(*e)) out.push_back(e);
    });
}

// Collects what a controller may meet within the box, so that the sweeps of one move need not walk
// the trees each time. The box is stored as asked for, so that a later sweep can check whether it
// is covered. Triggers are not in these two trees.
void BulletBackend::gatherNeighbourhood(const btVector3& min, const btVector3& max, const QueryFilter& filter,
                                        MoveNeighbourhood& near) {
    near.entries.clear();
    near.min = min;
    near.max = max;
    near.built = true;
    near.exactOnly = true;
    prepareSolidTrees();
    rayWalk_.box({&solidTree_, &movingTree_}, min.m_floats, max.m_floats, [&](ColliderEntry* e, const QueryWalk::LeafBox& box) {
        if (!filter.accepts(*e)) return;
        near.entries.emplace_back(e, box);
        // A single collider that needs Bullet's sweep clears this for good, and the next move then
        // has to gather again.
        near.exactOnly = near.exactOnly && sweptExactly(e->geometry);
    });
}

// Sweeps the controller's upright capsule in two stages: candidates by bounding box, then an exact
// or Bullet sweep of each, keeping the nearest. The hit and `touched` are written only on success.
bool BulletBackend::sweepController(ColliderEntry& self, Vec3 centre, Vec3 dir, float length, const QueryFilter& filter,
                                    RayHit& hit, const ColliderEntry** touched, const MoveNeighbourhood* near) {
    const float r = self.geometry.radius, half = self.geometry.halfSegment;
    const Vec3 end = centre + dir * length;
    // The capsule stands along y, so its segment adds to the height alone. With r = 0.3 and half =
    // 0.6 the box reaches 0.31 sideways and 0.91 up and down, 0.01 of it spare.
    const Vec3 reach{r + 0.01f, half + r + 0.01f, r + 0.01f};
    const btVector3 lo = toBt(Vec3::min(centre, end) - reach), hi = toBt(Vec3::max(centre, end) + reach);
    candidates_.clear();
    // The gathered list serves only if it covers the whole swept box, or colliders outside it
    // would be missed. Its entries have already passed the filter.
    if (near && near->covers(lo, hi)) {
        for (const auto& [e, box] : near->entries)
            if (box.overlaps(lo.m_floats, hi.m_floats)) candidates_.push_back(e);
    } else {
        prepareSolidTrees();
        rayWalk_.box({&solidTree_, &movingTree_}, lo.m_floats, hi.m_floats, [&](ColliderEntry* e, const QueryWalk::LeafBox&) {
            if (filter.accepts(*e)) candidates_.push_back(e);
        });
    }

    const ColliderEntry* best = nullptr;
    SweepContact bestContact;
    // Keeps the nearer contact, and the lower order on a tie, so the outcome is independent of the
    // order of the candidates.
    auto consider = [&](const ColliderEntry* e, const SweepContact& c) {
        if (best && (c.distance > bestContact.distance || (c.distance == bestContact.distance && e->order > best->order)))
            return;
        best = e;
        bestContact = c;
    };
    const auto& capsule = static_cast<const btConvexShape&>(*self.shape);
    for (ColliderEntry* e : candidates_) {
        SweepContact c;
        switch (sweepUprightCapsule(e->geometry, centre, half, r, dir, length, c)) {
            case SweepOutcome::Miss:
                break;
            case SweepOutcome::Hit:
                consider(e, c);
                break;
            case SweepOutcome::Unsupported: {
                // Meshes, tilted boxes and capsules: Bullet's sweep against this one collider.
                SweepVisitor visitor(filter, true);
                // Bullet need not look beyond the best hit so far. The slack lets a collider at
                // the same distance still be reported, leaving the tie to consider(): a best of 2
                // in a length of 4 gives a limit of 0.500001.
                if (best) visitor.m_closestHitFraction = std::min(1.0f, bestContact.distance / length + 1e-6f);
                btCollisionWorld::objectQuerySingle(&capsule, toBt(centre, Quat::identity()), toBt(end, Quat::identity()),
                                                    &e->object, e->object.getCollisionShape(),
                                                    e->object.getWorldTransform(), visitor, 0);
                // Leaves only the switch; the loop goes on with the next candidate.
                if (!visitor.best) break;
                c.distance = visitor.m_closestHitFraction * length;
                c.normal = fromBt(visitor.normal).normalized();
                if (Vec3::dot(c.normal, dir) > 0) c.normal = -c.normal;
                c.point = fromBt(visitor.point);
                consider(e, c);
                break;
            }
        }
    }
    if (!best) return false;
    hit = RayHit{};
    hit.distance = bestContact.distance;
    hit.normal = bestContact.normal;
    hit.point = bestContact.point;
    fillHit(*best, hit);
    if (touched) *touched = best;
    return true;
}

// Returns each overlapping collider once, sorted by order. The probe is a temporary object that
// never joins the world.
std::vector<ColliderEntry*> BulletBackend::overlap(btCollisionShape& shape, Vec3 position, Quat rotation,
                                                   const QueryFilter& filter) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(toBt(position, rotation));
    OverlapVisitor visitor(filter, probe);
    dynamics_->contactTest(&probe, visitor);
    if (volumesSeenBy(filter)) {
        btVector3 min, max;
        shape.getAabb(probe.getWorldTransform(), min, max);
        std::vector<ColliderEntry*> volumes;
        volumesIn(min, max, filter, volumes);
        // volumesIn has already applied the filter, so each pair goes straight to the contact
        // test, feeding the same visitor as the solids.
        for (ColliderEntry* e : volumes) dynamics_->contactPairTest(&probe, &e->object, visitor);
    }
    auto& found = visitor.found;
    std::sort(found.begin(), found.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    // Sorting has put the repeats of a collider next to each other, which std::unique relies on.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return std::move(found);
}

bool BulletBackend::overlapping(ColliderEntry& a, ColliderEntry& b) {
    // The closed-form test is given a box's collision margin as its rounding; other shapes pass 0.
    const auto rounding = [](const ColliderEntry& e) { return e.geometry.kind == ShapeKind::Box ? e.shape->getMargin() : 0.0f; };
    switch (overlapUpright(a.geometry, rounding(a), b.geometry, rounding(b))) {
        case OverlapAnswer::Yes: return true;
        case OverlapAnswer::No: return false;
        case OverlapAnswer::Unsupported: break;
    }
    // Pairs the closed form cannot decide go to Bullet's contact test.
    PairOverlap result;
    dynamics_->contactPairTest(&a.object, &b.object, result);
    return result.overlapping;
}

}  // namespace shadeon::detail
