/*
 * Holds the parts of a loading screen that do not depend on its holder: starting the background
 * load and leaving when it fails.
 */
#include "flow/LoadingScreen.h"

#include "core/Log.h"
#include "core/SceneLoad.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::game {

std::shared_ptr<shadeon::SceneLoad> LoadingScreenBase::startLoad(const std::string& target) {
    std::shared_ptr<shadeon::SceneLoad> op = world().scenes().loadSceneInBackground(target);
    // Held until loadScene has counted to 100 and allows the switch; otherwise the new scene could
    // replace the screen mid-count.
    op->setAllowActivation(false);
    return op;
}

void LoadingScreenBase::fallBack(const std::string& target) {
    const std::string menu = Globalmenu::GetInstance()->loadName;
    if (menu == target) {
        world().log().error("Loading screen: '" + target + "' cannot be loaded; staying on the loading screen");
        return;
    }
    world().log().info("Loading screen: '" + target + "' cannot be loaded; back to '" + menu + "'");
    world().scenes().loadScene(menu);
}

}  // namespace shadeon::game
