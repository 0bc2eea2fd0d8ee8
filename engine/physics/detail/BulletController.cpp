// Character controller moves: the motion planner running on Bullet sweeps.
#include <algorithm>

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
        near_.built = false;
    }

    // The move's sweeps all lie within `reach` of where the first one starts (the planner never
    // carries the capsule farther than the move's length and a step); one walk of the broadphase
    // then serves them all. A sweep reaching outside walks the broadphase itself.
    void expectMoveWithin(float reach) { moveReach_ = reach; }

    bool sweep(Vec3 centre, Vec3 dir, float length, Hit& hit) override {
        if (!near_.built) {
            const float r = self_.geometry.radius + 0.01f + moveReach_;
            const Vec3 box{r, self_.geometry.halfSegment + r, r};
            backend_.gatherNeighbourhood(toBt(centre - box), toBt(centre + box), filter_, near_);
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
};

BulletBackend::MoveOutcome BulletBackend::moveController(ColliderEntry& e, Vec3 offset, bool grounded) {
    sync();
    auto& controller = static_cast<CharacterController&>(*e.collider);
    ControllerQueries queries(*this, e, neighbourhood_);
    const Vec3 start = e.geometry.centre;
    Vec3 centre = start;
    if (e.clearVersion != geometryVersion_) centre += queries.depenetrate();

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
