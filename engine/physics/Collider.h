#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"

namespace shadeon {

class PhysicsWorld;
class RigidBody;

namespace detail {
struct ShapeDesc;
struct ColliderEntry;
class BulletBackend;
}  // namespace detail

// The base of every shape that rays, sweeps, trigger volumes and character controllers see.
// A collider takes part while it is enabled on an active object of a world that has a
// PhysicsWorld. Its layer is its object's layer. It moves with the nearest enabled RigidBody on
// its object or a parent; without one it is static (scripts may still move it: queries and moves
// see the new pose at once). The transform's scale applies to the shape.
class Collider : public Component {
public:
    static void describe(ClassBuilder<Collider>& c) {
        c.name("Collider");
        c.field("isTrigger", &Collider::isTrigger_);
    }

    // A trigger collider blocks nothing; it reports the moving colliders that overlap it to
    // VolumeListener behaviours.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // The rigid body the collider moves with, or null for a static collider.
    RigidBody* attachedBody() const;

    // Marks a collider without a rigid body as a moving party for trigger volumes (navigation
    // agents do this). Colliders on rigid bodies and character controllers always are.
    bool isMovingParty() const;
    void setMovingParty(bool moving);

    // The physics world the collider is registered with, or null while it takes no part.
    PhysicsWorld* physicsWorld() const;

    void onEnable() override;
    void onDisable() override;

protected:
    // The shape's description changed (size, radius, mesh ...): rebuilt before the next query.
    void shapeChanged();

private:
    friend class detail::BulletBackend;
    friend class CharacterController;
    virtual void describeShape(detail::ShapeDesc& out) const = 0;

    bool isTrigger_ = false;
    bool movingParty_ = false;
    detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace shadeon
