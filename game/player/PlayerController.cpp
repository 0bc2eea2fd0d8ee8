#include "player/PlayerController.h"

void PlayerController::onStart() {
    // A scene without a camera object still gets its motor announced.
    if (playerCamera) playerCamera->setActive(true);
    M_Agent_Regular::onStart();
}
