#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "horror/Switches.h"

namespace shadeon::game {

// Delayed objects: OTH1 and OTH2 are held off for 10 seconds of game time and are on from then
// on (switched off and on again within every later frame).
class LOUYUYIN : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> OTH1, OTH2;

    void onFrame() override {
        horrorfx::switchOff({OTH1, OTH2});
        times -= time().frameTime();
        if (times < 0) horrorfx::switchOn({OTH1, OTH2});
    }

    static void describe(shadeon::ClassBuilder<LOUYUYIN>& c) {
        c.name("LOUYUYIN").base<shadeon::Behaviour>().field("OTH1", &LOUYUYIN::OTH1).field("OTH2", &LOUYUYIN::OTH2);
    }

private:
    float times = 10;
};

}  // namespace shadeon::game
