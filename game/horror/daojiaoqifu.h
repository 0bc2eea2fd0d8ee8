#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "horror/Switches.h"

namespace shadeon::game {

// A periodic swap: `daofushezhi` is on and `ghostmuou` off, except for one frame every 60
// seconds of game time, when the two change places.
class daojiaoqifu : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> ghostmuou, daofushezhi;

    void onFrame() override {
        using namespace horrorfx;
        switchOn({daofushezhi});
        switchOff({ghostmuou});
        times -= time().frameTime();
        if (times < 0) {
            switchOn({ghostmuou});
            switchOff({daofushezhi});
            times = 60;
        }
    }

    static void describe(shadeon::ClassBuilder<daojiaoqifu>& c) {
        c.name("daojiaoqifu").base<shadeon::Behaviour>();
        c.field("ghostmuou", &daojiaoqifu::ghostmuou).field("daofushezhi", &daojiaoqifu::daofushezhi);
    }

private:
    float times = 60;
};

}  // namespace shadeon::game
