#pragma once
#include <functional>
#include <string>
#include <vector>

#include "check/Finding.h"

namespace shadeon {
class World;
class SceneObject;
class Component;
}  // namespace shadeon

namespace shadeon::app::check {

// What a rule sees: the world holding the loaded (not started) scene, and where it came from.
struct CheckContext {
    World& world;
    std::string sceneName;
    std::string file;
    std::function<bool(const std::string&)> sceneExists;

    // Every object of the scene, inactive ones too, depth-first in file order.
    std::vector<SceneObject*> objects() const;
    // Adds a finding at `object` (null: the scene) and `field`.
    void report(std::vector<Finding>& out, Severity severity, const std::string& rule, const SceneObject* object,
                const std::string& field, const std::string& message) const;
};

// One check of a loaded scene. Rules read the scene and never change it.
class CheckRule {
public:
    virtual ~CheckRule() = default;
    virtual const char* name() const = 0;
    virtual void check(const CheckContext& context, std::vector<Finding>& out) const = 0;
};

// Whether `object` is part of the scene (not a prefab template or an object kept across loads).
bool inScene(const CheckContext& context, const SceneObject* object);

}  // namespace shadeon::app::check
