/*
 * Finds the tagged objects once at start, then hides or moves them on trigger events.
 */
#include "horror/ghostwall.h"
#include "core/Transform.h"

namespace shadeon::game {

void ghostwall::onStart() {
    ncgui2 = lookUp("nvgui2");
    rgzn = lookUp("Dummy");
    phone = lookUp("suiphone");
    wall = lookUp("wallxiaoshigui");
}

void ghostwall::reveal() {
    off({phone});
    // Needs its own null check, since only on() and off() skip absent objects.
    if (rgzn) rgzn->transform().setPosition(kDummyPlace);
    off({ncgui2});
}

}  // namespace shadeon::game
