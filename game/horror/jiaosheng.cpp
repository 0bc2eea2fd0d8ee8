/*
 * Starts with the script's own object shown and the other two hidden; the volume events reverse
 * that, and a stay also freezes game time.
 */
#include "horror/jiaosheng.h"
#include "core/Application.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

void jiaosheng::onStart() {
    off({yaoshi, infor});
    on({ziji});
}

void jiaosheng::onVolumeStay(shadeon::Collider&) {
    reveal();
    world().time().setScale(0);
    app().setCursorVisible(true);
}

void jiaosheng::reveal() {
    on({yaoshi, infor});
    off({ziji});
}

}  // namespace shadeon::game
