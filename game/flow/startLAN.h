#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// The LAN room's camera switch: keeps cam1 and cam3 on in every frame (cam2 is not used).
class startLAN : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> cam1, cam2, cam3;

    void onFrame() override {
        if (cam1) cam1->setActive(true);
        if (cam3) cam3->setActive(true);
    }

    static void describe(shadeon::ClassBuilder<startLAN>& c) {
        c.name("startLAN").base<shadeon::Behaviour>();
        c.field("cam1", &startLAN::cam1).field("cam2", &startLAN::cam2).field("cam3", &startLAN::cam3);
    }
};

}  // namespace shadeon::game
