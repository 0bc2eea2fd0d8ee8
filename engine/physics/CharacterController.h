#pragma once
#include "math/Vec3.h"
#include "physics/Collider.h"
#include "physics/CollisionFlags.h"

namespace shadeon {

// An upright capsule moved only by move(): collide-and-slide against every non-trigger collider,
// stepping up onto ledges no higher than the step offset and never climbing ground steeper than
// the slope limit on its own. Moving down onto such ground stops where it touches it (unless
// sliding down along it reaches walkable ground within the move, as in the corner of a floor and
// a steep wall), so pushing a character down to keep it on the ground never adds slide speed.
// The capsule is itself a collider (rays and trigger volumes see it; it is always a moving party
// and never a trigger). A move does not push rigid bodies; scripts push them from the contacts
// reported to ControllerContactListener behaviours.
// Data fields: "height", "radius", "center", "slopeLimit", "stepOffset", "skinWidth".
class CharacterController final : public Collider {
public:
    static void describe(ClassBuilder<CharacterController>& c) {
        c.name("CharacterController").base<Collider>();
        c.field("height", &CharacterController::height_).field("radius", &CharacterController::radius_);
        c.field("center", &CharacterController::center_).field("slopeLimit", &CharacterController::slopeLimit_);
        c.field("stepOffset", &CharacterController::stepOffset_).field("skinWidth", &CharacterController::skinWidth_);
    }

    // Moves by `offset` as far as the world allows, sliding along what it meets, and returns
    // the sides that touched something. Every contact is reported to the object's
    // ControllerContactListener behaviours before this returns. Does nothing while the controller
    // takes no part (disabled, inactive, or no PhysicsWorld). [Unit: m, world]
    CollisionFlags move(Vec3 offset);

    // The flags of the last move.
    CollisionFlags collisionFlags() const { return flags_; }
    // True when the last move touched ground below.
    bool isGrounded() const { return has(flags_, CollisionFlags::Below); }
    // Distance actually moved by the last move over the frame time it ran in (zero when the
    // frame time was zero). [Unit: m/s]
    Vec3 velocity() const { return velocity_; }

    // Total capsule height including the caps; never less than 2 * radius. [Unit: m]
    float height() const { return height_; }
    void setHeight(float height);
    // [Unit: m] [Limit: > 0]
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Capsule centre relative to the object's position. [Unit: m, local]
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    // Steepest ground it walks up by itself. [Unit: degrees] [Limit: 0..90]
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    // Highest ledge, measured from the ground it stands on, that a sideways move steps onto. [Unit: m] [Limit: >= 0]
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset);
    // Gap kept between the capsule and other colliders after a move. [Unit: m] [Limit: > 0]
    float skinWidth() const { return skinWidth_; }

private:
    void describeShape(detail::ShapeDesc& out) const override;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vec3 center_;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
};

}  // namespace shadeon
