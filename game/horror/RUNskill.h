#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// The sprint skill: every frame while its object is active it shows `skill` and `running` and
// raises the class-wide speed limits of the component motor (KONGZHI.M_CharacterMotor) to 6;
// after 5 seconds of game time it puts them back to 3 and switches `skill` and `running` off,
// which ends the sprint when the script sits on one of them. Per-motor limits of the plain motor
// that the hub-driven player uses are left alone.
class RUNskill : public shadeon::Behaviour {
public:
    // [Unit: m/s] the speed limit applied now.
    float runskill = 3;
    shadeon::Ref<shadeon::SceneObject> skill, running;

    void onFrame() override;

    // [Unit: s] of sprint left.
    float timeLeft() const { return times; }

    static void describe(shadeon::ClassBuilder<RUNskill>& c) {
        c.name("RUNskill").base<shadeon::Behaviour>();
        c.field("runskill", &RUNskill::runskill).field("skill", &RUNskill::skill).field("running", &RUNskill::running);
    }

private:
    float times = 5;
};

}  // namespace shadeon::game
