/*
 * Caches the light and its starting intensity once, so the flicker never feeds back into its base.
 */
#include "horror/Flashlight.h"
#include "core/SceneObject.h"

namespace shadeon::game {

void Flashlight::onCreate() {
    light_ = object().getComponent<shadeon::Light>();
    baseIntensity_ = light_ ? light_->intensity : 0;
    motionFactor = 0.1f;
}

}  // namespace shadeon::game
