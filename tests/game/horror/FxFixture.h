#pragma once
// A world for the presentation and ambience scripts: frames of a fixed length, objects with one
// component, and a behaviour that counts how often its object is switched on.
#include "HorrorFixture.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

using namespace shadeon::game;

namespace horrortest {

// Counts the enable steps of its object (each time it is switched on).
class EnableCounter : public shadeon::Behaviour {
public:
    int enables = 0;
    void onEnable() override { ++enables; }
    static void describe(shadeon::ClassBuilder<EnableCounter>& c) { c.name("EnableCounter").base<shadeon::Behaviour>(); }
};

class FxTest : public HorrorTest {
protected:
    // `n` frames of `seconds` each (exact binary fractions keep the timers exact).
    void frames(int n, double seconds = 0.25) {
        context.frames(n, seconds);
    }
    template <typename T>
    T& make(const std::string& name = "Fx") {
        return world.createObject(name).addComponent<T>();
    }
    Ref<SceneObject> object(const std::string& name, bool active = true) {
        SceneObject& o = world.createObject(name);
        o.setActive(active);
        return &o;
    }
};

}  // namespace horrortest
