#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Ref.h"
#include "core/SceneLoad.h"

namespace shadeon {

class PrefabFiles;
class PreparedSceneWork;
class ScenePreparationStep;
class SceneObject;
class World;
struct SceneDescription;

// Loads scenes by name from "<content root>/scenes/NAME.json". A load asked for during a frame
// takes effect at its end: the current scene's objects end (except those kept across loads)
// and the new scene's objects are created; their start steps run in the next frame.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void setContentRoot(std::string dir) { contentRoot_ = std::move(dir); }
    const std::string& contentRoot() const { return contentRoot_; }

    // Replaces the current scene at the end of this frame. A missing or bad scene is an error
    // in the log and the game keeps running.
    void loadScene(std::string_view name);
    // Replaces the current scene at once; for start-up, tools and tests (not during a frame).
    bool loadSceneNow(std::string_view name);
    // Starts preparing the scene on a background thread.
    std::shared_ptr<SceneLoad> loadSceneInBackground(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
    bool sceneExists(std::string_view name) const;

    // Adds a module's share of every later scene load (see ScenePreparationStep). Steps run in the
    // order added; a load already under way keeps the steps it started with.
    void addPreparationStep(std::shared_ptr<const ScenePreparationStep> step);
    void removePreparationStep(const ScenePreparationStep* step);

    // Called with the scene name after a scene became the active one.
    int addLoadedListener(std::function<void(const std::string&)> listener);
    void removeLoadedListener(int id);

    // Step-locked mode for reproducible runs: each background preparation is finished before
    // its progress is first read and at the latest at the end of the frame that started it.
    void setStepLocked(bool on) { stepLocked_ = on; }
    bool stepLocked() const { return stepLocked_; }

    // The template object of a prefab (loaded on first use, never active, kept across loads);
    // null, with an error in the log, when it cannot be loaded.
    SceneObject* prefabTemplate(std::string_view name);

    // Builds a description and makes it the active scene. Throws SceneDataError on bad data.
    void activate(const SceneDescription& description);
    // Reads scene text held in memory (tools, tests) and makes it the active scene; `fileName`
    // names it in messages. Throws SceneDataError on bad data, leaving the current scene running.
    void activateText(const std::string& text, const std::string& fileName = "scenes/T.json");

    // Engine internals.
    void processEndOfFrame();
    void shutdown();

private:
    using PreparedWork = std::vector<std::unique_ptr<PreparedSceneWork>>;
    using Steps = std::vector<std::shared_ptr<const ScenePreparationStep>>;
    static PreparedWork runSteps(const Steps& steps, const SceneDescription& description);
    void activatePrepared(const SceneDescription& description, PreparedWork& work);
    std::shared_ptr<const SceneDescription> prepare(const std::string& name, std::atomic<float>* progress);
    void reportFailure(const std::string& name, const std::string& error);

    World& world_;
    std::string contentRoot_ = ".";
    std::unique_ptr<PrefabFiles> prefabs_;
    std::string activeName_;
    std::string requested_;
    bool hasRequest_ = false;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 1;
    bool stepLocked_ = false;
    Steps steps_;
    std::unordered_map<std::string, Ref<SceneObject>> templates_;
    std::vector<std::string> loadingTemplates_;
};

}  // namespace shadeon
