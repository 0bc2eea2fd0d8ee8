#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "check/CheckRule.h"
#include "check/Finding.h"

namespace shadeon::app::check {

// Every rule `shadeon check` runs, in the order their findings are printed.
std::vector<std::unique_ptr<CheckRule>> standardRules();

// Loads the scene from `contentDir` as the game would (prefabs, references, the modules'
// preparation) into a fresh world, without starting it, and runs the rules on it. A scene that
// does not load is one error finding with the loader's message.
std::vector<Finding> checkScene(const std::string& contentDir, const std::string& sceneName,
                                const std::vector<std::unique_ptr<CheckRule>>& rules);

// The names of the scenes under contentDir/scenes, sorted.
std::vector<std::string> sceneNames(const std::string& contentDir);

}  // namespace shadeon::app::check
