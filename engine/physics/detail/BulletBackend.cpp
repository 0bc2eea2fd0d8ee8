// The Bullet worlds, settings, and colliders joining and leaving them.
#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"

namespace shadeon::detail {

namespace {

// The user index says which entry type the user pointer holds, so it must be checked before the
// cast. An object with neither index counts as layer 0.
int layerOfObject(const btCollisionObject* object) {
    if (object->getUserIndex() == kColliderEntry)
        return static_cast<const ColliderEntry*>(object->getUserPointer())->collider->object().layer();
    if (object->getUserIndex() == kBodyEntry)
        return static_cast<const BodyEntry*>(object->getUserPointer())->body->object().layer();
    return 0;
}

// Bullet's own contact pairs: broadphase groups first, then the layer matrix.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletBackend& backend) : backend_(backend) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Each side's group must be in the other's mask. Two standing colliders (group 2, mask 1)
        // fail at once because 2 & 1 is 0, and the layers are then not looked up.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        return backend_.layersCollide(layerOfObject(static_cast<const btCollisionObject*>(a->m_clientObject)),
                                      layerOfObject(static_cast<const btCollisionObject*>(b->m_clientObject)));
    }

private:
    const BulletBackend& backend_;
};

// Drops the cached pairs the layer matrix no longer allows.
class PairPurge final : public btOverlapCallback {
public:
    explicit PairPurge(const btOverlapFilterCallback& filter) : filter_(filter) {}
    bool processOverlap(btBroadphasePair& pair) override {
        // Returning true tells Bullet to delete the pair, hence the negation of the filter's
        // answer.
        return !filter_.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }

private:
    const btOverlapFilterCallback& filter_;
};

// Box test callback that activates the rigid bodies it meets and passes over collider entries. The
// forced activation also applies to bodies flagged static or kinematic.
class BodyWaker final : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kBodyEntry) object->activate(true);
        return true;
    }
};

}  // namespace

BulletBackend::BulletBackend(World& world) : world_(world) {
    // All bits set: every layer collides with every other until setLayersCollide clears a pair.
    collide_.fill(0xffffffffu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    volumePhase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these four objects, so they must be built before it and
    // outlive it.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Static shapes keep their bounds until they are moved, which is done here.
    dynamics_->setForceUpdateAllAabbs(false);
    deferPairsWhileNothingFalls();
    pairFilter_ = std::make_unique<PairFilter>(*this);
    // The pair cache keeps only a raw pointer, so pairFilter_ must stay alive as long as pairs are
    // being looked for.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
}

BulletBackend::~BulletBackend() {
    // Vehicles go first because they are actions of the dynamics world and point at wheel and body
    // entries freed below.
    dropVehicles();
    for (auto& w : wheels_) w->wheel->entry_ = nullptr;
    wheels_.clear();
    for (auto& b : bodies_) {
        // The world holds raw pointers to the bodies and collider objects, so they leave it before
        // their entries are freed. Clearing entry_ keeps the components, which live on, from
        // pointing at freed entries.
        if (b->inWorld) dynamics_->removeRigidBody(b->rigid.get());
        b->body->entry_ = nullptr;
    }
    for (auto& e : colliders_) {
        removeObject(*e);
        e->collider->entry_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    dynamics_.reset();
}

RigidBody* BulletBackend::bodyOf(const ColliderEntry& entry) { return entry.body ? entry.body->body : nullptr; }

void BulletBackend::fillHit(const ColliderEntry& entry, RayHit& hit) const {
    hit.collider = entry.collider;
    hit.rigidBody = bodyOf(entry);
    // A collider that belongs to a body reports the body's transform, even when the collider sits
    // on a child object.
    hit.transform = hit.rigidBody ? &hit.rigidBody->transform() : &entry.collider->transform();
}

// ---- settings

void BulletBackend::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(toBt(gravity));
    // Bullet passes new world gravity only to active bodies. Marking all of them dirty makes the
    // sleeping ones take up the change as well when they are rebuilt.
    for (auto& b : bodies_) b->dirty = true;
    bodiesDirty_ = true;
}

void BulletBackend::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        // The matrix is kept symmetric, so a lookup works in either order. For layers 3 and 5, row
        // 3 changes bit 5 (0x20) and row 5 changes bit 3 (0x08).
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    } else {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    }
    // The filter is asked when a pair is created, not again while it stays cached, so pairs that
    // are now forbidden have to be removed here.
    PairPurge purge(*pairFilter_);
    broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&purge, dispatcher_.get());
}

bool BulletBackend::layersCollide(int a, int b) const {
    // Out-of-range layers collide with everything. The check must come first because
    // layerPairAllowed wraps its arguments: layer 32 would read row 0.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return layerPairAllowed(a, b);
}

// ---- roles in the Bullet world

void BulletBackend::addObject(ColliderEntry& e) {
    if (e.trigger) {
        // Kept out of the Bullet world; its bounds are grown as the world grows everyone's.
        e.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.object.forceActivationState(ISLAND_SLEEPING);
        btVector3 min, max;
        e.object.getCollisionShape()->getAabb(e.object.getWorldTransform(), min, max);
        // With mask 0 the proxy passes no group test, so this broadphase stores no pairs between
        // triggers.
        e.object.setBroadphaseHandle(volumePhase_->createProxy(min, max, e.object.getCollisionShape()->getShapeType(),
                                                               &e.object, kGroupQuery, 0, dispatcher_.get()));
        // Set before the two calls below, since both use it to choose the broadphase and the tree.
        e.inVolumePhase = true;
        ++volumeCount_;
        updateBounds(e);
        enterQueryTree(e);
        ++treeInsertions_;
        return;
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    int group = kGroupStatic, mask = kGroupBody;
    // A sleeping object is left out of Bullet's per-step bounds refresh, as forced updates are
    // turned off in the constructor. Whoever moves the collider must therefore call updateBounds.
    int activation = ISLAND_SLEEPING;
    if (e.controller) {
        // Bodies bump into the capsule as into something moved by hand.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        group = kGroupController;
        activation = DISABLE_DEACTIVATION;
    } else if (e.trigger || e.body) {
        // A body's collider has no contacts of its own: mask 0 keeps it out of all pairs, and it
        // stays in the broadphase only to be found.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = kGroupQuery;
        mask = 0;
    }
    e.object.setCollisionFlags(flags);
    e.object.forceActivationState(activation);
    dynamics_->addCollisionObject(&e.object, group, mask);
    // Adding the object gives it a tight box. This widens it by the contact threshold, and the
    // query tree then copies the widened box.
    updateBounds(e);
    enterQueryTree(e);
    ++treeInsertions_;
}

void BulletBackend::removeObject(ColliderEntry& e) {
    btBroadphaseProxy* proxy = e.object.getBroadphaseHandle();
    // No proxy means the collider is in neither broadphase, so calling this twice does no harm.
    if (!proxy) return;
    leaveQueryTree(e);
    if (e.inVolumePhase) {
        volumePhase_->destroyProxy(proxy, dispatcher_.get());
        // Bullet's world clears the handle itself on removal. For the volumes' broadphase it is
        // done by hand, or the next call would destroy a dead proxy.
        e.object.setBroadphaseHandle(nullptr);
        e.inVolumePhase = false;
        --volumeCount_;
    } else {
        dynamics_->removeCollisionObject(&e.object);
    }
}

void BulletBackend::updateBounds(ColliderEntry& e) {
    btBroadphaseProxy* proxy = e.object.getBroadphaseHandle();
    if (!proxy) return;
    if (!e.inVolumePhase) {
        dynamics_->updateSingleAabb(&e.object);
    } else {
        btVector3 min, max;
        e.object.getCollisionShape()->getAabb(e.object.getWorldTransform(), min, max);
        // The same margin Bullet's world adds. With a threshold of 0.02, a box from -1 to 1
        // becomes -1.02 to 1.02.
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        volumePhase_->setAabb(proxy, min - threshold, max + threshold, dispatcher_.get());
    }
    // Must come after the broadphase update, because the tree copies the box from the proxy.
    if (e.queryTree) e.queryTree->move(e.querySlot, proxy->m_aabbMin.m_floats, proxy->m_aabbMax.m_floats);
}

void BulletBackend::enterQueryTree(ColliderEntry& e) {
    const btBroadphaseProxy* proxy = e.object.getBroadphaseHandle();
    if (!proxy || e.queryTree) return;
    // The tree is chosen once, on entry. If the trigger flag or the body changes later, the
    // collider has to leave and enter again, as updateRole does.
    e.queryTree = e.inVolumePhase ? &volumeTree_ : e.controller || e.body ? &movingTree_ : &solidTree_;
    e.querySlot = e.queryTree->insert(&e, proxy->m_aabbMin.m_floats, proxy->m_aabbMax.m_floats);
}

void BulletBackend::leaveQueryTree(ColliderEntry& e) {
    if (!e.queryTree) return;
    e.queryTree->remove(e.querySlot);
    e.queryTree = nullptr;
    e.querySlot = -1;
}


// Flags, group and tree are decided only in addObject, so a change of role means leaving and
// joining again.
void BulletBackend::updateRole(ColliderEntry& e) {
    removeObject(e);
    addObject(e);
}

BodyEntry* BulletBackend::findBody(const Component& c) const {
    // Starts at the component's own object and climbs. A RigidBody without an entry is passed over
    // and the search goes on to the parents.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* body = dynamic_cast<RigidBody*>(comp.get()); body && body->entry_) return body->entry_;
    return nullptr;
}

// Changes only the link between collider and body; a null body detaches. The Bullet group and
// query tree stay as they are, so the caller must follow with addObject, updateRole or
// removeObject.
void BulletBackend::attach(ColliderEntry& e, BodyEntry* body) {
    if (e.body == body) return;
    if (e.body) {
        std::erase(e.body->colliders, &e);
        e.body->dirty = true;
    }
    e.body = body;
    if (body) {
        auto& list = body->colliders;
        // Keeps the list in registration order even when a collider joins late: adding order 5 to
        // 2 and 7 gives 2, 5, 7.
        list.insert(std::upper_bound(list.begin(), list.end(), &e,
                                     [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; }),
                    &e);
        body->dirty = true;
        e.inBody = btTransform::getIdentity();
        computeInBody(e);
    }
    bodiesDirty_ = true;
    moversDirty_ = true;
}

void BulletBackend::wakeBodiesNear(const btVector3& min, const btVector3& max) {
    if (dynamicBodies_ == 0) return;
    BodyWaker waker;
    broadphase_->aabbTest(min, max, waker);
}

// ---- registration

void BulletBackend::addCollider(Collider& collider) {
    // A collider that is already registered is left as it is.
    if (collider.entry_) return;
    collider.transform().markMirrored();
    auto owned = std::make_unique<ColliderEntry>(*this, collider);
    ColliderEntry& e = *owned;
    e.order = nextOrder_++;
    e.controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    // A controller is never treated as a trigger, whatever its flag says.
    e.trigger = !e.controller && collider.isTrigger_;
    collider.describeShape(e.desc);
    e.object.setUserPointer(&e);
    e.object.setUserIndex(kColliderEntry);
    const Transform& t = collider.transform();
    e.position = t.position();
    e.rotation = t.rotation();
    e.scale = t.lossyScale();
    e.parent = t.parent();
    buildShape(e);
    place(e);
    collider.entry_ = &e;
    colliders_.push_back(std::move(owned));
    // Must come before addObject, which picks the group and tree by e.body. Controllers are never
    // attached to a body.
    if (!e.controller) attach(e, findBody(collider));
    addObject(e);
    moversDirty_ = true;
    ++geometryVersion_;
}

void BulletBackend::removeCollider(ColliderEntry& e) {
    Collider& collider = *e.collider;
    if (!e.body && !e.trigger && !e.controller) {
        // Bodies resting on it must notice it is gone.
        btVector3 min, max;
        // The bounds are taken while the shape is still in place. Only standing solid colliders
        // need this.
        e.object.getCollisionShape()->getAabb(e.object.getWorldTransform(), min, max);
        wakeBodiesNear(min, max);
    }
    // Takes the entry out of its body's list, which would otherwise keep a dangling pointer.
    attach(e, nullptr);
    retire(e);
    removeObject(e);
    collider.entry_ = nullptr;
    leaveAll(e);  // takes the pairs out now; notifies once the entry is gone
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p.get() == &e; });
    // Keeps the entry alive until the function returns, although it has already left colliders_
    // when the leave notifications go out.
    std::unique_ptr<ColliderEntry> doomed = std::move(*it);
    colliders_.erase(it);
    moversDirty_ = true;
    deliverLeaves();
}

void BulletBackend::colliderChanged(ColliderEntry& e) {
    e.trigger = !e.controller && e.collider->isTrigger_;
    e.desc = ShapeDesc{};
    e.collider->describeShape(e.desc);
    // Must precede buildShape, so that no broadphase refers to the object while its shape is
    // replaced. It goes by inVolumePhase, not by the trigger flag just updated, so the proxy
    // leaves the broadphase it is really in.
    removeObject(e);
    buildShape(e);
    place(e);
    addObject(e);
    if (e.body) {
        // The body's own shape is made from its colliders, so it has to be rebuilt too.
        e.body->dirty = true;
        bodiesDirty_ = true;
        computeInBody(e);
    }
    moversDirty_ = true;
    ++geometryVersion_;
}

void BulletBackend::adoptExisting() {
    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    world_.forEachObject([&](SceneObject& o) {
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* b = dynamic_cast<RigidBody*>(c.get())) bodies.push_back(b);
            else if (auto* col = dynamic_cast<Collider*>(c.get())) colliders.push_back(col);
            else if (auto* w = dynamic_cast<WheelCollider*>(c.get())) wheels.push_back(w);
        }
        return true;
    });
    // Bodies come first because findBody accepts only registered ones. A collider added earlier
    // would be taken for a standing one.
    for (RigidBody* b : bodies) addBody(*b);
    for (Collider* c : colliders) addCollider(*c);
    for (WheelCollider* w : wheels) addWheel(*w);
}

}  // namespace shadeon::detail
