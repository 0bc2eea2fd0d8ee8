/*
 * Holds the one Alive flag these ghosts share, its registered reset, and the wake step that raises
 * it.
 */
#include "horror/DLCAI.h"

#include "core/StaticState.h"

namespace shadeon::game {

bool DLCAI::Alive = false;

namespace {
const bool registered = shadeon::registerStaticResetOnce(&DLCAI::Alive, [] { DLCAI::Alive = false; });
}  // namespace

void DLCAI::wake() {
    Alive = true;
    Target = lookUp("3 GUI Objs");
}

}  // namespace shadeon::game
