/*
 * Checks the audio source every frame and frees the object once it is silent; without a source it
 * does nothing.
 */
#include "weapons/M_SoundDespawn.h"

#include "core/SceneObject.h"

namespace shadeon::game {

void M_SoundDespawn::onCreate() {
    aud = object().getComponent<AudioSource>();
    obj = &object();
    trans = &transform();
}

void M_SoundDespawn::onFrame() {
    if (!aud || aud->isPlaying()) return;
    trans->setParent(nullptr);
    obj->setActive(false);
}

}  // namespace shadeon::game
