// Keeping Bullet's poses in step with the transforms, and the physics step.
#include <algorithm>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"
#include "physics/detail/ComponentCast.h"

namespace shadeon::detail {

bool BulletBackend::syncCollider(ColliderEntry& e) {
    const Transform& t = e.collider->transform();
    if (e.syncedEpoch != 0 && t.parent() == e.parent && t.poseStamp() <= e.syncedEpoch) return false;
    e.syncedEpoch = std::max<uint64_t>(1, Transform::poseEpoch());
    if (t.parent() != e.parent) {
        // Re-parented: it may have joined or left a rigid body.
        e.parent = t.parent();
        if (!e.controller) {
            BodyEntry* body = findBody(*e.collider);
            if (body != e.body) {
                attach(e, body);
                updateRole(e);
            }
        }
    }
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    const Vec3 s = t.lossyScale();
    if (same(p, e.position) && same(q, e.rotation) && same(s, e.scale)) return false;
    btVector3 oldMin, oldMax;
    e.object.getCollisionShape()->getAabb(e.object.getWorldTransform(), oldMin, oldMax);
    const bool rescaled = !same(s, e.scale);
    e.position = p;
    e.rotation = q;
    e.scale = s;
    if (rescaled) {
        removeObject(e);
        buildShape(e);
        place(e);
        addObject(e);
        if (e.body) {
            e.body->dirty = true;
            bodiesDirty_ = true;
        }
    } else {
        place(e);
    }
    if (e.body) {
        computeInBody(e);
    } else if (!e.trigger && !e.controller) {
        btVector3 min, max;
        e.object.getCollisionShape()->getAabb(e.object.getWorldTransform(), min, max);
        min.setMin(oldMin);
        max.setMax(oldMax);
        wakeBodiesNear(min, max);
    }
    if (!e.trigger) ++geometryVersion_;
    return true;
}

void BulletBackend::syncBody(BodyEntry& b) {
    const Transform& t = b.body->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (same(p, b.position) && same(q, b.rotation)) return;
    b.position = p;
    b.rotation = q;
    btRigidBody& r = *b.rigid;
    r.setWorldTransform(toBt(p, q));
    // A kinematic body takes its velocity from the move at the next step; a dynamic one that a
    // script placed is simply there (its velocity is kept).
    if (!b.body->kinematic_ || dynamicBodies_ == 0) r.setInterpolationWorldTransform(r.getWorldTransform());
    if (!b.body->kinematic_) r.activate(true);
    if (b.inWorld) dynamics_->updateSingleAabb(&r);
    ++geometryVersion_;
}

void BulletBackend::syncAll() {
    for (auto& e : colliders_) syncCollider(*e);
    for (auto& b : bodies_) syncBody(*b);
}

void BulletBackend::syncSubtree(Transform& top) {
    for (const auto& c : top.object().components()) {
        if (auto* col = componentAs<Collider>(c.get())) {
            if (col->entry_) syncCollider(*col->entry_);
        } else if (auto* body = componentAs<RigidBody>(c.get())) {
            if (body->entry_) syncBody(*body->entry_);
        }
    }
    for (Transform* child : top.children()) syncSubtree(*child);
}

void BulletBackend::sync() {
    const uint64_t epoch = Transform::mirroredEpoch();
    if (epoch != syncedEpoch_) {
        syncAll();
        syncedEpoch_ = epoch;
    }
    if (bodiesDirty_) flushBodies();
    // After a scene's worth of new colliders, rebuild the broadphase trees once: queries walk
    // them far faster than trees grown one insertion at a time.
    if (treeInsertions_ > 64 && treeInsertions_ * 4 > dynamics_->getNumCollisionObjects() + volumeCount_) {
        broadphase_->optimize();
        volumePhase_->optimize();
        treeInsertions_ = 0;
    }
}

void BulletBackend::writeBack() {
    const bool wasSynced = Transform::mirroredEpoch() == syncedEpoch_;
    for (auto& owned : bodies_) {
        BodyEntry& b = *owned;
        if (!b.inWorld || b.body->kinematic_ || !b.rigid->isActive()) continue;
        const btTransform& pose = b.rigid->getWorldTransform();
        Transform& t = b.body->transform();
        t.setPosition(fromBt(pose.getOrigin()));
        t.setRotation(fromBt(pose.getRotation()));
        b.position = t.position();
        b.rotation = t.rotation();
        syncSubtree(t);
        ++geometryVersion_;
    }
    // Everything these writes moved is placed again already.
    if (wasSynced) syncedEpoch_ = Transform::mirroredEpoch();
    if (bodiesDirty_) flushBodies();
}

void BulletBackend::step(float seconds) {
    sync();
    prepareVehicles(seconds);
    if (dynamicBodies_ == 0) return;  // nothing would move
    dynamics_->stepSimulation(seconds, 0, seconds);
    finishVehicles(seconds);
    writeBack();
}

}  // namespace shadeon::detail
