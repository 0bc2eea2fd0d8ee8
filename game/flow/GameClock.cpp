/*
 * Both scripts set the time scale and cursor again every frame, overriding changes made elsewhere
 * since their last step.
 */
#include "flow/GameClock.h"

#include "core/Application.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

void Pause::onFrame() {
    world().time().setScale(0);
    app().setCursorVisible(true);
}

void Sstart::onFrame() {
    world().time().setScale(1);
    app().setCursorVisible(false);
}

}  // namespace shadeon::game
