/*
 * Kept out of the SplashTimer template so that its header needs no scene manager include.
 */
#include "flow/SplashTimer.h"

#include "core/Behaviour.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::game {

void loadSplashScene(shadeon::Behaviour& splash, const char* scene) { splash.world().scenes().loadScene(scene); }

}  // namespace shadeon::game
