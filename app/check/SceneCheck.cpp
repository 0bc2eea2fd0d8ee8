/*
 * Loads one scene into a throwaway world and hands it to a list of rules, which append to one
 * shared list of findings. checkScene builds the world, gathers the errors logged during the load,
 * and then runs the rules in the order given. A world that cannot be built or a scene that fails
 * to load ends the check before any rule runs.
 */
#include "check/SceneCheck.h"

#include <algorithm>
#include <filesystem>

#include "StandardWorld.h"
#include "check/ButtonHandlerRule.h"
#include "check/DoorStructureRule.h"
#include "check/DuplicateNameRule.h"
#include "check/GhostRule.h"
#include "check/LoaderRule.h"
#include "check/SceneTargetRule.h"
#include "check/SwitchListRule.h"
#include "check/TagLookupRule.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::app::check {

namespace fs = std::filesystem;

std::vector<std::unique_ptr<CheckRule>> standardRules() {
    std::vector<std::unique_ptr<CheckRule>> rules;
    rules.push_back(std::make_unique<TagLookupRule>());
    rules.push_back(std::make_unique<SwitchListRule>());
    rules.push_back(std::make_unique<DoorStructureRule>());
    rules.push_back(std::make_unique<GhostRule>());
    rules.push_back(std::make_unique<ButtonHandlerRule>());
    rules.push_back(std::make_unique<LoaderRule>());
    rules.push_back(std::make_unique<SceneTargetRule>());
    rules.push_back(std::make_unique<DuplicateNameRule>());
    return rules;
}

std::vector<Finding> checkScene(const std::string& contentDir, const std::string& sceneName,
                                const std::vector<std::unique_ptr<CheckRule>>& rules) {
    std::vector<Finding> findings;
    const std::string file = sceneFilePath(sceneName);
    StandardWorldSettings settings;
    settings.contentDir = contentDir;
    settings.inputConfig = InputConfig{};  // the scene does not run: no input is read
    std::unique_ptr<StandardWorld> standard;
    try {
        standard = std::make_unique<StandardWorld>(settings);
    } catch (const std::exception& e) {
        // A world that cannot be built becomes a finding under the rule name "load", so the caller
        // gets it in the same form as a rule's result.
        findings.push_back({Severity::Error, file, "", "", e.what(), "load"});
        return findings;
    }
    World& world = standard->world();
    std::vector<std::string> errors;
    // The sink writes into the local error list by reference, so it has to be removed before this
    // function returns. Removing it right after the load also keeps messages logged by the rules
    // out of the list.
    const int sink = world.log().addSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) errors.push_back(e.text);
    });
    const bool loaded = world.scenes().loadSceneNow(sceneName);
    world.log().removeSink(sink);
    if (!loaded) {
        for (const std::string& e : errors) findings.push_back({Severity::Error, file, "", "", e, "load"});
        // A failed load must leave at least one error, or the empty result would read as a scene
        // without problems.
        if (errors.empty()) findings.push_back({Severity::Error, file, "", "", "the scene does not load", "load"});
        return findings;
    }
    // The scene did load, so what was logged on the way is only a warning and the rules still run.
    for (const std::string& e : errors) findings.push_back({Severity::Warning, file, "", "", e, "load"});
    CheckContext context{world, sceneName, file, [&](const std::string& name) { return world.scenes().sceneExists(name); }};
    for (const auto& rule : rules) rule->check(context, findings);
    return findings;
}

std::vector<std::string> sceneNames(const std::string& contentDir) {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir + "/scenes", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace shadeon::app::check
