// Character controller moves: the motion planner running on Bullet sweeps.
#include <algorithm>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/CharacterController.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"
#include "physics/detail/ControllerMotion.h"

namespace shadeon::detail {

class ControllerQueries final : public MotionQueries {
public:
    ControllerQueries(BulletBackend& backend, ColliderEntry& self, MoveNeighbourhood& near)
        : backend_(backend), self_(self), near_(near) {
        filter_.mover = &self;
    }

    // The move's sweeps all lie within `reach` of where the first one starts (the planner never
    // carries the capsule farther than the move's length and a step); one walk of the broadphase
    // then serves them all. A sweep reaching outside walks the broadphase itself.
    void expectMoveWithin(float reach) { moveReach_ = reach; }

    bool sweep(const Vec3& centre, const Vec3& dir, float length, Hit& hit) override {
        if (!nearReady_) {
            prepareNeighbourhood(centre);
            nearReady_ = true;
        }
        RayHit h;
        const ColliderEntry* touched = nullptr;
        if (!backend_.sweepController(self_, centre, dir, length, filter_, h, &touched, &near_)) return false;
        hit.distance = h.distance;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.target = touched;
        return true;
    }

    bool groundNormal(Vec3 from, float length, Vec3& normal) override {
        RayHit h;
        if (!backend_.rayCast(from, Vec3::down(), length, filter_, &h)) return false;
        normal = h.normal;
        return true;
    }

    // Pushes the capsule out of colliders it overlaps (something moved into it); returns the push.
    Vec3 depenetrate() {
        Vec3 pushed;
        for (int i = 0; i < 4; ++i) {
            Deepest deepest(filter_, self_.object);
            backend_.dynamics_->contactTest(&self_.object, deepest);
            if (deepest.depth <= 0) break;
            const Vec3 push = deepest.normal * (deepest.depth + 1e-3f);
            pushed += push;
            btTransform pose = self_.object.getWorldTransform();
            pose.setOrigin(pose.getOrigin() + toBt(push));
            self_.object.setWorldTransform(pose);
        }
        return pushed;
    }

private:
    // Growth of a neighbourhood gathered again only because the controller walked out of it.
    static constexpr float kSpare = 0.5f;

    // The neighbourhood of this move, from `centre` where its first sweep starts. The previous
    // move's serves again when it belongs to this controller, covers this move and nothing it
    // depends on changed. Only colliders swept exactly qualify: their answers do not depend on
    // the order they are tried in, and the order of a walk changes as the controller's own tree
    // box moves. While dynamic bodies step, Bullet moves tree leaves around, so none qualify.
    void prepareNeighbourhood(Vec3 centre) {
        const float r = self_.geometry.radius + 0.01f + moveReach_;
        const Vec3 box{r, self_.geometry.halfSegment + r, r};
        const btVector3 lo = toBt(centre - box), hi = toBt(centre + box);
        const MoveNeighbourhood::Stamp now = stamp();
        const bool still =
            near_.built && near_.exactOnly && backend_.dynamicBodies_ == 0 && near_.stamp == now;
        if (still && near_.covers(lo, hi)) return;
        if (still) {
            // The world around stands still and the controller walks: gather some way ahead.
            const btVector3 spare(kSpare, kSpare, kSpare);
            backend_.gatherNeighbourhood(lo - spare, hi + spare, filter_, near_);
        } else {
            backend_.gatherNeighbourhood(lo, hi, filter_, near_);
        }
        near_.stamp = now;
    }

    MoveNeighbourhood::Stamp stamp() const {
        MoveNeighbourhood::Stamp s;
        s.owner = &self_;
        s.mirroredEpoch = Transform::mirroredEpoch();
        s.geometryVersion = backend_.geometryVersion_;
        s.layerEpoch = SceneObject::layerEpoch();
        s.layerRow = backend_.collide_[self_.layer() & 31];
        s.colliders = backend_.colliders_.size();
        return s;
    }

    class Deepest final : public btCollisionWorld::ContactResultCallback {
    public:
        Deepest(const QueryFilter& filter, const btCollisionObject& self) : filter_(filter), self_(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ColliderEntry* e = BulletBackend::colliderOf(proxy);
            return e && filter_.accepts(*e);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            const float d = cp.getDistance();
            if (d >= -1e-4f || -d <= depth) return 0;
            // The normal lies on the second object and points towards the first.
            const Vec3 n = fromBt(cp.m_normalWorldOnB);
            depth = -d;
            normal = a->getCollisionObject() == &self_ ? n : -n;
            return 0;
        }
        float depth = 0;
        Vec3 normal;

    private:
        const QueryFilter& filter_;
        const btCollisionObject& self_;
    };

    BulletBackend& backend_;
    ColliderEntry& self_;
    MoveNeighbourhood& near_;
    QueryFilter filter_;
    float moveReach_ = 0;
    bool nearReady_ = false;
};

BulletBackend::MoveOutcome BulletBackend::moveController(ColliderEntry& e, Vec3 offset, bool grounded) {
    sync();
    auto& controller = static_cast<CharacterController&>(*e.collider);
    ControllerQueries queries(*this, e, neighbourhood_);
    const Vec3 start = e.geometry.centre;
    Vec3 centre = start;
    if (e.clearVersion != geometryVersion_) centre += queries.depenetrate();
    const uint64_t epochBefore = Transform::mirroredEpoch();

    MotionShape shape;
    shape.radius = e.geometry.radius;
    shape.halfHeight = e.geometry.halfSegment + e.geometry.radius;
    shape.slopeLimit = controller.slopeLimit();
    shape.stepOffset = controller.stepOffset();
    shape.skinWidth = std::max(controller.skinWidth(), 1e-4f);
    queries.expectMoveWithin(offset.length() + shape.stepOffset + 2 * shape.skinWidth);
    const MotionResult plan = planMove(queries, shape, centre, offset, grounded);

    MoveOutcome out;
    out.displacement = plan.end - start;
    out.flags = plan.flags;
    Transform& t = controller.transform();
    if (out.displacement.lengthSquared() > 0) {
        const bool wasSynced = Transform::mirroredEpoch() == syncedEpoch_;
        t.setPosition(t.position() + out.displacement);
        e.position = t.position();
        place(e);
        syncSubtree(t);  // what hangs below the controller moved with it
        if (wasSynced) syncedEpoch_ = Transform::mirroredEpoch();
    } else {
        place(e);
    }
    e.clearVersion = geometryVersion_;
    // Its own move changes nothing its neighbourhood depends on.
    MoveNeighbourhood::Stamp& stamp = neighbourhood_.stamp;
    if (stamp.owner == &e && stamp.mirroredEpoch == epochBefore) stamp.mirroredEpoch = Transform::mirroredEpoch();

    out.contacts.reserve(plan.contacts.size());
    for (const MotionContact& c : plan.contacts) {
        const auto* touched = static_cast<const ColliderEntry*>(c.target);
        Contact contact;
        contact.collider = touched->ref;
        ControllerHit& hit = contact.hit;
        hit.controller = &controller;
        hit.collider = touched->collider;
        hit.rigidBody = bodyOf(*touched);
        hit.transform = &touched->collider->transform();
        hit.point = c.point;
        hit.normal = c.normal;
        hit.moveDirection = c.moveDirection;
        hit.moveLength = c.moveLength;
        out.contacts.push_back(contact);
    }
    return out;
}

}  // namespace shadeon::detail
