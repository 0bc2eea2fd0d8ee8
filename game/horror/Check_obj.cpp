/*
 * Keeps two named objects hidden until the volume is entered, with enter and stay sharing one step
 * that shows and turns them.
 */
#include "horror/Check_obj.h"

#include "core/Transform.h"
#include "core/World.h"
#include "render/Camera.h"

namespace shadeon::game {

void Check_obj::onStart() {
    gb1 = world().find(gbname1);
    gb2 = world().find(gbname2);
    // Must follow the lookups, which would miss objects already switched off.
    off({gb1, gb2});
}

void Check_obj::showFacingView() {
    on({gb1, gb2});
    const shadeon::Camera* camera = shadeon::mainCamera(world());
    if (!camera) return;
    // Copying the camera's rotation on each call keeps both objects aligned with the view as it
    // turns.
    const shadeon::Quat view = camera->transform().rotation();
    if (gb1) gb1->transform().setRotation(view);
    if (gb2) gb2->transform().setRotation(view);
}

}  // namespace shadeon::game
