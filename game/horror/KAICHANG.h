#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "horror/Switches.h"

namespace shadeon::game {

// The opening of a chapter: for its first 28 seconds of game time QITA1, COL and UI are on and
// ZIJI and QITA2 off; afterwards the opposite. Every frame switches the five objects to the
// opening state first, so once the time is up they are switched there and back within each frame.
class KAICHANG : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> ZIJI, QITA1, QITA2, COL, UI, FL;

    void onStart() override { horrorfx::switchOn({QITA1, FL}); }
    void onFrame() override {
        using namespace horrorfx;
        switchOn({QITA1});
        switchOff({ZIJI, QITA2});
        switchOn({COL, UI});
        times -= time().frameTime();
        if (times < 0) {
            switchOff({QITA1});
            switchOn({ZIJI, QITA2});
            switchOff({COL, UI});
        }
    }

    // [Unit: s] of the opening left; may go below 0.
    float timeLeft() const { return times; }

    static void describe(shadeon::ClassBuilder<KAICHANG>& c) {
        c.name("KAICHANG").base<shadeon::Behaviour>();
        c.field("ZIJI", &KAICHANG::ZIJI).field("QITA1", &KAICHANG::QITA1).field("QITA2", &KAICHANG::QITA2);
        c.field("COL", &KAICHANG::COL).field("UI", &KAICHANG::UI).field("FL", &KAICHANG::FL);
    }

private:
    float times = 28;
};

}  // namespace shadeon::game
