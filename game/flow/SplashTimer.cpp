#include "flow/SplashTimer.h"

#include "core/Behaviour.h"
#include "core/SceneManager.h"
#include "core/World.h"

void loadSplashScene(shadeon::Behaviour& splash, const char* scene) { splash.world().scenes().loadScene(scene); }
