#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"

namespace shadeon {

// A scene's light without a source and its distance fog. The first enabled one on an active
// object counts; a scene without one has a faint grey ambient light and no fog.
class SceneLighting : public Component {
public:
    Color ambient{0.05f, 0.05f, 0.06f, 1};  // added to every lit surface, times its colour
    bool fog = false;
    Color fogColor = Color::black();
    float fogStart = 5;   // view distance where fog begins [Unit: m] [Limit: >= 0]
    float fogEnd = 40;    // view distance where only fog is seen [Unit: m] [Limit: > fogStart]

    static void describe(ClassBuilder<SceneLighting>& c) {
        c.name("SceneLighting");
        c.field("ambient", &SceneLighting::ambient).field("fog", &SceneLighting::fog);
        c.field("fogColor", &SceneLighting::fogColor).field("fogStart", &SceneLighting::fogStart);
        c.field("fogEnd", &SceneLighting::fogEnd);
    }
};

}  // namespace shadeon
