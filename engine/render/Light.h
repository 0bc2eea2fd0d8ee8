#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"

namespace shadeon {

// Directional lights shine along their object's +z from infinitely far; point lights in all
// directions up to their range; spot lights in a cone along +z; area lights from a rectangle.
enum class LightKind { Directional, Point, Spot, Area };

}  // namespace shadeon

SHADEON_ENUM(shadeon::LightKind, "Directional", "Point", "Spot", "Area");

namespace shadeon {

// A light source on its object. Plain data for the drawing backend; scripts turn it on and off
// with the enabled flag and change its values at run time.
class Light : public Component {
public:
    LightKind kind = LightKind::Point;
    float intensity = 1;          // brightness multiplier [Limit: >= 0]
    Color color = Color::white();
    float range = 10;             // reach of point and spot lights [Unit: m] [Limit: >= 0]
    float spotAngle = 30;         // full cone angle of spot lights [Unit: degrees] [Limit: 0..179]
    // Casts shadows. One spot light per frame gets a shadow map: the first enabled spot light
    // with this flag, else a spot light held at the drawing camera (within 1 m: a hand light).
    bool shadows = false;

    static void describe(ClassBuilder<Light>& c) {
        c.name("Light");
        c.field("kind", &Light::kind).field("intensity", &Light::intensity).field("color", &Light::color);
        c.field("range", &Light::range).field("spotAngle", &Light::spotAngle).field("shadows", &Light::shadows);
    }
};

}  // namespace shadeon
