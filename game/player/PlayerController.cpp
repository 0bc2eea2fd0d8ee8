#include "player/PlayerController.h"

namespace shadeon::game {

void PlayerController::onStart() {
    // A scene without a camera object still gets its motor announced.
    if (playerCamera) playerCamera->setActive(true);
    M_Agent_Regular::onStart();
}

}  // namespace shadeon::game
