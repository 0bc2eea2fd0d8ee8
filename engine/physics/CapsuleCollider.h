#pragma once
#include "math/Vec3.h"
#include "physics/Collider.h"

namespace shadeon {

// A capsule: a cylinder with half-sphere caps along one local axis. Data fields: "radius",
// "height", "direction" (0 x, 1 y, 2 z), "center" [x, y, z], "isTrigger".
class CapsuleCollider final : public Collider {
public:
    static void describe(ClassBuilder<CapsuleCollider>& c) {
        c.name("CapsuleCollider").base<Collider>();
        c.field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_);
        c.field("direction", &CapsuleCollider::direction_).field("center", &CapsuleCollider::center_);
    }

    // [Unit: m] [Limit: > 0]
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Total length including both caps; never less than 2 * radius. [Unit: m]
    float height() const { return height_; }
    void setHeight(float height);
    // Local axis of the capsule: 0 x, 1 y, 2 z. [Limit: 0..2]
    int direction() const { return direction_; }
    void setDirection(int axis);
    // [Unit: m, local]
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

private:
    void describeShape(detail::ShapeDesc& out) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vec3 center_;
};

}  // namespace shadeon
