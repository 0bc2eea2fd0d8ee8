/*
 * Runs the standard rules over the named scenes, or over those found in the content directory,
 * prints findings scene by scene and ends with a tally. Only errors affect the result of a
 * completed run: with warnings alone it still returns 0.
 */
#include "check/CheckCommand.h"

#include <ostream>

#include "Runner.h"
#include "check/SceneCheck.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"

namespace shadeon::app {

int runCheck(const std::vector<std::string>& scenes, const std::string& contentDir, std::ostream& out, std::ostream& err) {
    const std::string content = findContentDir(contentDir);
    std::vector<std::string> names = scenes.empty() ? check::sceneNames(content) : scenes;
    if (names.empty()) {
        err << "shadeon: check: no scenes in " << content << "/scenes\n";
        return 2;
    }
    const auto rules = check::standardRules();
    int errors = 0, warnings = 0;
    for (const std::string& name : names) {
        // Tested before the name reaches checkScene(). A bad name ends the run at once, so
        // findings of earlier scenes are already printed but the tally is not.
        if (!isSafeAssetName(name)) {
            err << "shadeon: check: '" << name << "' is not a scene name\n";
            return 2;
        }
        for (const check::Finding& f : check::checkScene(content, name, rules)) {
            out << check::formatFinding(f) << "\n";
            (f.severity == check::Severity::Error ? errors : warnings)++;
        }
    }
    out << names.size() << (names.size() == 1 ? " scene" : " scenes") << " checked: " << errors
        << (errors == 1 ? " error, " : " errors, ") << warnings << (warnings == 1 ? " warning\n" : " warnings\n");
    return errors > 0 ? 1 : 0;
}

}  // namespace shadeon::app
