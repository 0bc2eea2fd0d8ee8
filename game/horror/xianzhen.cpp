/*
 * Applies two global timing settings once at start; 0.033 s means about 30 fixed steps per second
 * of game time.
 */
#include "horror/xianzhen.h"

#include "core/Application.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

void xianzhen::onStart() {
    world().app().setTargetFrameRate(144);
    world().time().setFixedStep(0.033f);
}

}  // namespace shadeon::game
