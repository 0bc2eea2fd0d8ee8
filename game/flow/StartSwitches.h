#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// Level set-up: switches the listed objects on, then the listed objects off, in its start step.
// Objects that other scripts must find by tag before they are hidden (a death view, say) stay
// active until this runs: place it after those scripts in the scene.
class StartSwitches : public shadeon::Behaviour {
public:
    std::vector<shadeon::Ref<shadeon::SceneObject>> switchOn;
    std::vector<shadeon::Ref<shadeon::SceneObject>> switchOff;

    void onStart() override {
        for (auto& o : switchOn)
            if (o) o->setActive(true);
        for (auto& o : switchOff)
            if (o) o->setActive(false);
    }

    static void describe(shadeon::ClassBuilder<StartSwitches>& c) {
        c.name("StartSwitches").base<shadeon::Behaviour>();
        c.field("switchOn", &StartSwitches::switchOn).field("switchOff", &StartSwitches::switchOff);
    }
};

}  // namespace shadeon::game
