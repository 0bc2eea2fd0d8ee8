#include "horror/jiaosheng.h"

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
