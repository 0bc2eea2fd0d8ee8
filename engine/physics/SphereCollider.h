#pragma once
#include "math/Vec3.h"
#include "physics/Collider.h"

namespace shadeon {

// A sphere. Data fields: "radius", "center" [x, y, z], "isTrigger". The largest axis of the
// transform's scale scales the radius.
class SphereCollider final : public Collider {
public:
    static void describe(ClassBuilder<SphereCollider>& c) {
        c.name("SphereCollider").base<Collider>();
        c.field("radius", &SphereCollider::radius_).field("center", &SphereCollider::center_);
    }

    // [Unit: m] [Limit: > 0]
    float radius() const { return radius_; }
    void setRadius(float radius);
    // [Unit: m, local]
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

private:
    void describeShape(detail::ShapeDesc& out) const override;
    float radius_ = 0.5f;
    Vec3 center_;
};

}  // namespace shadeon
