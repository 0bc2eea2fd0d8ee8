/*
 * Requests a scene load and from then on sets the time scale to 1 in every late step until the
 * object goes.
 */
#include "flow/SceneLink.h"

#include "core/SceneManager.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

void SceneLink::Load() {
    world().time().setScale(1);
    world().scenes().loadScene(scene);
    leaving_ = true;
}

void SceneLink::onLateFrame() {
    if (leaving_) world().time().setScale(1);
}

}  // namespace shadeon::game
