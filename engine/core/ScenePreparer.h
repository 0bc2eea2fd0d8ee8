#pragma once
// The background half of a scene load: reads a scene or prefab file, expands its prefabs and
// checks it against the classes, giving a SceneDescription. Engine-internal.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/SceneDescription.h"

namespace shadeon {

class ClassRegistry;
class DataDocument;
class Layers;

// Shared parsed prefab files, safe to use from loading threads.
class PrefabFiles {
public:
    // Throws SceneDataError when the file is missing or not valid JSON.
    std::shared_ptr<const DataDocument> get(const std::string& contentRoot, const std::string& name);
    void clear();

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const DataDocument>> files_;
};

// Where a scene or prefab file lives below the content root; false for names that could
// leave the folder ("..", absolute paths, backslashes).
bool isSafeAssetName(const std::string& name);
std::string sceneFilePath(const std::string& sceneName);    // "scenes/NAME.json"
std::string prefabFilePath(const std::string& prefabName);  // "scenes/prefabs/NAME.json"

// Reads and expands a scene file. `progress` (if given) moves from 0 towards 0.9.
// Throws SceneDataError.
std::shared_ptr<const SceneDescription> prepareScene(const std::string& contentRoot, const std::string& sceneName,
                                                     const ClassRegistry& classes, const Layers& layers,
                                                     PrefabFiles& prefabs, std::atomic<float>* progress);
// The same for a prefab file on its own (a template for scripts to copy).
std::shared_ptr<const SceneDescription> preparePrefab(const std::string& contentRoot, const std::string& prefabName,
                                                      const ClassRegistry& classes, const Layers& layers,
                                                      PrefabFiles& prefabs);
// Parses scene text held in memory (tests, tools). `fileName` is used in messages.
std::shared_ptr<const SceneDescription> prepareSceneText(const std::string& text, const std::string& fileName,
                                                         const std::string& contentRoot, const ClassRegistry& classes,
                                                         const Layers& layers, PrefabFiles& prefabs);

}  // namespace shadeon
