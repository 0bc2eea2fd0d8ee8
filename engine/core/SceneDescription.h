#pragma once
// The parsed, prefab-expanded form of a scene or prefab file: what the background half of a
// load produces and the main-thread builder turns into objects. Engine-internal.
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ClassInfo.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

class ClassRegistry;
class Layers;

// A refused scene, prefab or field value; the message names the file, object path and field.
class SceneDataError : public std::runtime_error {
public:
    explicit SceneDataError(const std::string& what) : std::runtime_error(what) {}
};

struct FieldLayer {
    const nlohmann::json* fields = nullptr;  // an object of field name -> value
    int scope = 0;                           // where references in it are resolved
    std::string file;
};

struct ComponentDesc {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    std::vector<FieldLayer> layers;  // applied in order: prefab values, then overrides
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::string id;
    int idScope = -1;   // the file instance in which the id names this object
    int scope = 0;      // the file (instance) that declared the object
    std::string file;   // for messages
    std::string where;  // path of the object in that file
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

// The objects one file instance can name: a scene file sees paths from its top, a prefab file
// sees paths below its root ("." or "" is the root itself); "#id" works in both.
struct ReferenceScope {
    std::string file;
    bool prefab = false;
    const ObjectDesc* root = nullptr;
    std::unordered_map<std::string, const ObjectDesc*> byPath;
    std::unordered_map<std::string, const ObjectDesc*> byId;
    std::unordered_set<std::string> ambiguous;  // paths shared by several objects
};

struct SceneDescription {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> roots;
    std::vector<ReferenceScope> scopes;
    std::vector<std::shared_ptr<const nlohmann::json>> documents;  // keep field values alive
    std::size_t objectCount = 0;
};

// Shared parsed prefab files, safe to use from loading threads.
class PrefabFiles {
public:
    // Throws SceneDataError when the file is missing or not valid JSON.
    std::shared_ptr<const nlohmann::json> get(const std::string& contentRoot, const std::string& name);
    void clear();

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> files_;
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
