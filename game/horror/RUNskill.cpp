/*
 * Holds the shared motor limits at 6 while the sprint lasts, then drops them to 3. The expiry
 * check comes last so that its values win in that frame.
 */
#include "horror/RUNskill.h"

#include "core/Time.h"
#include "horror/Switches.h"
#include "player/M_CharacterMotorSettings.h"

namespace shadeon::game {

namespace {

void setClassWideLimits(float speed) {
    using Limits = KONGZHI::CharacterMotorMovement;
    Limits::maxForwardSpeed = speed;
    Limits::maxSidewaysSpeed = speed;
    Limits::maxBackwardsSpeed = speed;
}

}  // namespace

void RUNskill::onFrame() {
    horrorfx::switchOn({skill, running});
    runskill = 6;
    setClassWideLimits(6);
    times -= time().frameTime();
    if (times < 0) {
        runskill = 3;
        setClassWideLimits(3);
        // Refills the time for the next sprint; one interrupted earlier resumes with what was
        // left.
        times = 5;
        horrorfx::switchOff({skill, running});
    }
}

}  // namespace shadeon::game
