#pragma once
// The parsed, prefab-expanded form of a scene or prefab file: what the background half of a
// load produces and the main-thread builder turns into objects. Engine-internal.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ClassInfo.h"
#include "core/DataNode.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

class DataDocument;

// A refused scene, prefab or field value; the message names the file, object path and field.
class SceneDataError : public std::runtime_error {
public:
    explicit SceneDataError(const std::string& what) : std::runtime_error(what) {}
};

// The records below live in flat lists of the description and name each other by index;
// kNoDesc ends a chain. Text (names, tags, ids, field values) views the kept documents.
constexpr uint32_t kNoDesc = UINT32_MAX;

// One field value, already matched to the field it sets.
struct FieldValue {
    const FieldInfo* field = nullptr;
    const ClassInfo* owner = nullptr;  // the class (or base class) declaring the field
    std::string_view name;             // as written in the file
    DataNode value;
};

// The values one file instance gives a component's fields.
struct FieldLayer {
    uint32_t firstValue = 0;  // in SceneDescription::fieldValues
    uint32_t valueCount = 0;
    int scope = 0;            // where references in it are resolved; its file names messages
    uint32_t next = kNoDesc;  // the component's next layer
};

struct ComponentDesc {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    uint32_t firstLayer = kNoDesc;  // applied in order: prefab values, then overrides
    uint32_t lastLayer = kNoDesc;
    uint32_t next = kNoDesc;  // the object's next component
};

struct ObjectDesc {
    std::string_view name;
    std::string_view tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::string_view id;
    int idScope = -1;   // the file instance in which the id names this object
    int scope = 0;      // the file (instance) that declared the object; its file names messages
    std::string where;  // path of the object in that file
    uint32_t componentCount = 0;
    uint32_t firstComponent = kNoDesc, lastComponent = kNoDesc;
    uint32_t firstChild = kNoDesc, lastChild = kNoDesc, nextSibling = kNoDesc;
};

// The objects one file instance can name: a scene file sees paths from its top, a prefab file
// sees paths below its root ("." or "" is the root itself); "#id" works in both. Paths are
// looked up in the object tree when a reference needs them.
struct ReferenceScope {
    std::string file;
    bool prefab = false;
    uint32_t root = kNoDesc;  // a prefab instance's root object
    std::unordered_map<std::string_view, uint32_t> byId;
};

struct SceneDescription {
    std::string name;
    std::string file;
    std::vector<uint32_t> roots;
    std::vector<ObjectDesc> objects;
    std::vector<ComponentDesc> components;
    std::vector<FieldLayer> layers;
    std::vector<FieldValue> fieldValues;
    std::vector<ReferenceScope> scopes;
    std::vector<std::shared_ptr<const DataDocument>> documents;  // keep names and field values alive
    std::size_t objectCount = 0;

    const std::string& fileOf(int scope) const { return scopes[static_cast<std::size_t>(scope)].file; }
};

}  // namespace shadeon
