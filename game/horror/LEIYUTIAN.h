#pragma once
#include "core/Behaviour.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "horror/Switches.h"

namespace shadeon::game {

// Lightning: the flash object `XIANGGUAN` is on for one frame whenever the wait runs out, and
// the next wait is a random whole number of seconds from 0 to 49 (0 flashes again in the next
// frame). The first flash comes after 50 seconds.
class LEIYUTIAN : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> XIANGGUAN;

    void onStart() override { horrorfx::switchOff({XIANGGUAN}); }
    void onFrame() override {
        times -= time().frameTime();
        if (times >= 0) {
            horrorfx::switchOff({XIANGGUAN});
        } else {
            horrorfx::switchOn({XIANGGUAN});
            times = static_cast<float>(random().rangeInt(0, 50));
        }
    }

    // [Unit: s] to the next flash.
    float timeLeft() const { return times; }

    static void describe(shadeon::ClassBuilder<LEIYUTIAN>& c) {
        c.name("LEIYUTIAN").base<shadeon::Behaviour>().field("XIANGGUAN", &LEIYUTIAN::XIANGGUAN);
    }

private:
    float times = 50;
};

}  // namespace shadeon::game
