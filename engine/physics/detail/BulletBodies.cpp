// Rigid bodies: registration, and the Bullet body built from their colliders and settings.
#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"

namespace shadeon::detail {

namespace {

// Bullet's damping (the share of speed lost per second) for a drag rate: speed shrinks by exp(-drag * t).
float dampingOf(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

}  // namespace

// ---- registration

void BulletBackend::addBody(RigidBody& body) {
    // A body registers once: with entry_ already set, a second call changes nothing.
    if (body.entry_) return;
    body.transform().markMirrored();
    auto owned = std::make_unique<BodyEntry>(*this, body);
    BodyEntry& b = *owned;
    b.order = nextOrder_++;
    const Transform& t = body.transform();
    b.position = t.position();
    b.rotation = t.rotation();
    // Bullet treats zero mass as immovable, so the floor keeps a body with zero or negative mass
    // dynamic. The unit inertia only fills the slot until rebuildBody sets the real one.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass_, 1e-4f), nullptr, &b.empty, btVector3(1, 1, 1));
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(kBodyEntry);
    b.rigid->setWorldTransform(toBt(b.position, b.rotation));
    // Setting the world transform leaves the interpolation pose alone, which would otherwise stay
    // at the identity from construction.
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    b.rigid->setLinearVelocity(toBt(body.velocity_));
    b.rigid->setAngularVelocity(toBt(body.angularVelocity_));
    body.entry_ = &b;
    // The vector takes the pointer and the entry itself stays put, so b and the raw pointers to it
    // remain valid.
    bodies_.push_back(std::move(owned));
    // Colliders below it now move with it (unless a nearer body holds them).
    std::vector<Collider*> below = body.object().getComponentsInChildren<Collider>();
    for (Collider* c : below)
        if (c->entry_ && !c->entry_->controller) {
            BodyEntry* nearest = findBody(*c);
            if (nearest != c->entry_->body) {
                attach(*c->entry_, nearest);
                updateRole(*c->entry_);
            }
        }
    // The body is not in Bullet's world yet. The next flush gives it shape and mass and adds it.
    b.dirty = true;
    bodiesDirty_ = true;
    moversDirty_ = true;
    ++geometryVersion_;
}

void BulletBackend::removeBody(BodyEntry& b) {
    RigidBody& body = *b.body;
    dropVehicleOf(b);
    if (b.inWorld) {
        dynamics_->removeRigidBody(b.rigid.get());
        b.inWorld = false;
        // The Bullet flag, unlike body.kinematic_, tells how the body was when it was last added,
        // so only a body that raised the count lowers it.
        if (!(b.rigid->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT)) --dynamicBodies_;
        deferPairsWhileNothingFalls();
    }
    // Clearing this also lets addBody register the component again.
    body.entry_ = nullptr;
    // A copy, because attaching the colliders elsewhere may change b.colliders during the loop.
    const std::vector<ColliderEntry*> held = b.colliders;
    for (ColliderEntry* e : held) {
        attach(*e, findBody(*e->collider));
        updateRole(*e);
    }
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == &b; });
    // This destroys the entry along with its Bullet body and compound, so b must not be used
    // afterwards.
    bodies_.erase(it);
    moversDirty_ = true;
    ++geometryVersion_;
}

void BulletBackend::bodyChanged(BodyEntry& b) {
    // Only marks the body, so several changes before the next flush cost one rebuild.
    b.dirty = true;
    bodiesDirty_ = true;
}

// ---- rigid bodies

void BulletBackend::rebuildBody(BodyEntry& b) {
    RigidBody& body = *b.body;
    btRigidBody& r = *b.rigid;
    // The body leaves the world while its shape, mass and flags change, because Bullet takes the
    // collision group and mask only when a body is added.
    if (b.inWorld) {
        dynamics_->removeRigidBody(&r);
        b.inWorld = false;
        if (!(r.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT)) --dynamicBodies_;
        deferPairsWhileNothingFalls();
    }
    const bool kinematic = body.kinematic_;
    std::vector<ColliderEntry*> parts;
    for (ColliderEntry* e : b.colliders) {
        if (e->trigger || e->geometry.kind == ShapeKind::Empty) continue;
        if (e->desc.kind == ShapeKind::Mesh && !kinematic) {
            if (!b.meshWarned)
                world_.log().error("RigidBody on '" + body.object().path() +
                                   "': a mesh collider takes no part in a moving body's collisions");
            b.meshWarned = true;
            continue;
        }
        parts.push_back(e);
    }
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &b.empty;
    // A lone collider sitting at the body's origin serves directly. One with an offset or rotation
    // still needs a compound to carry its pose.
    if (parts.size() == 1 && isIdentity(parts[0]->inBody)) {
        shape = parts[0]->shape.get();
    } else if (!parts.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (ColliderEntry* e : parts) compound->addChildShape(e->inBody, e->shape.get());
        shape = compound.get();
    }
    // The body gets its new shape before the assignment below frees the old compound it may still
    // point to.
    r.setCollisionShape(shape);
    b.compound = std::move(compound);

    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setMassProps(0, btVector3(0, 0, 0));
        // Keeps Bullet from putting a kinematic body to sleep.
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(flags);
        const float mass = std::max(body.mass_, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // A solid ball has 2/5 * mass * radius squared, here 0.4 * 0.25 = 0.1 per unit of mass.
        if (shape == &b.empty) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of 0.5 m
        else shape->calculateLocalInertia(mass, inertia);
        r.setMassProps(mass, inertia);
        // Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION, so a body that was
        // kinematic needs the forced one to be able to sleep again.
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
    r.setAngularFactor(body.freezeRotation_ ? 0.0f : 1.0f);
    // A drag of 1 becomes a damping of 1 - exp(-1), about 0.63; zero or negative drag gives none.
    r.setDamping(dampingOf(body.drag_), dampingOf(body.angularDrag_));
    if (body.useGravity_ && !kinematic) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(toBt(gravity_));
    } else {
        // Without this flag, addRigidBody would overwrite a dynamic body's zero gravity with the
        // world's.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    r.updateInertiaTensor();
    // Fast, small bodies would pass through thin walls between two steps.
    btVector3 min, max;
    shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    const float smallest = std::min({extent.x(), extent.y(), extent.z()});
    // With a smallest extent of 0.2, continuous detection starts once a step moves the body more
    // than 0.1, using a sphere of radius 0.04. A threshold of 0 turns it off.
    r.setCcdMotionThreshold(kinematic ? 0.0f : smallest * 0.5f);
    r.setCcdSweptSphereRadius(smallest * 0.2f);

    const int group = kinematic ? kGroupStatic : kGroupBody;
    // A kinematic body meets only moving bodies, not static ones or other kinematic ones.
    const int mask = kinematic ? kGroupBody : (kGroupBody | kGroupStatic | kGroupController);
    if (!kinematic) {
        ++dynamicBodies_;
        deferPairsWhileNothingFalls();  // before the body joins, so that its pairs are found as it does
    }
    dynamics_->addRigidBody(&r, group, mask);
    b.inWorld = true;
    b.dirty = false;
}

void BulletBackend::flushBodies() {
    bodiesDirty_ = false;
    for (auto& b : bodies_)
        if (b->dirty) rebuildBody(*b);
    // Replaced shapes are kept until here because a body awaiting its rebuild could still point to
    // them.
    retiredShapes_.clear();
    retiredMeshes_.clear();
}

btRigidBody* BulletBackend::readyBody(BodyEntry& entry) {
    // Flushes all dirty bodies, not just this one, so the caller gets a body with its current
    // shape and mass.
    if (entry.dirty) flushBodies();
    return entry.rigid.get();
}

}  // namespace shadeon::detail
