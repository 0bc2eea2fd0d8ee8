#pragma once
#include "math/Vec3.h"
#include "physics/Collider.h"

namespace shadeon {

// An oriented box. Data fields: "size" [x, y, z] and "center" [x, y, z] (local, before scale),
// plus "isTrigger".
class BoxCollider final : public Collider {
public:
    static void describe(ClassBuilder<BoxCollider>& c) {
        c.name("BoxCollider").base<Collider>();
        c.field("size", &BoxCollider::size_).field("center", &BoxCollider::center_);
    }

    // Full edge lengths in the object's local axes. [Unit: m] [Limit: >= 0 per axis]
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    // Centre of the box in the object's local space. [Unit: m]
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

private:
    void describeShape(detail::ShapeDesc& out) const override;
    Vec3 size_{1, 1, 1};
    Vec3 center_;
};

}  // namespace shadeon
