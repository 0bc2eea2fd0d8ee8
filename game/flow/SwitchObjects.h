#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// A level designer's switch: Switch turns the listed objects on, then the listed objects off.
// A button calls it (a pause button, a resume button), or it fires by itself, once, in the first
// frame in which the object `whenOff` has its own active flag off: a ghost's catch switches a
// marker off, and this turns that into what the level makes of a catch (the death view, say).
class SwitchObjects : public shadeon::Behaviour {
public:
    std::vector<shadeon::Ref<shadeon::SceneObject>> switchOn;
    std::vector<shadeon::Ref<shadeon::SceneObject>> switchOff;
    shadeon::Ref<shadeon::SceneObject> whenOff;

    void Switch() {
        for (auto& o : switchOn)
            if (o) o->setActive(true);
        for (auto& o : switchOff)
            if (o) o->setActive(false);
    }

    void onFrame() override {
        if (fired_ || !whenOff || whenOff->activeSelf()) return;
        fired_ = true;
        Switch();
    }

    static void describe(shadeon::ClassBuilder<SwitchObjects>& c) {
        c.name("SwitchObjects").base<shadeon::Behaviour>();
        c.field("switchOn", &SwitchObjects::switchOn).field("switchOff", &SwitchObjects::switchOff);
        c.field("whenOff", &SwitchObjects::whenOff);
        c.handler("Switch", &SwitchObjects::Switch);
    }

private:
    bool fired_ = false;
};

}  // namespace shadeon::game
