#pragma once
#include "math/Vec3.h"

namespace shadeon {

// Half-line from origin along a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    constexpr Ray() = default;
    // direction is normalised; a (nearly) zero direction stays zero.
    Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    // The point `distance` along the ray. [Unit: m]
    constexpr Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace shadeon
