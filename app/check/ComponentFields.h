#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Ref.h"

namespace shadeon {
class Component;
class SceneObject;
}  // namespace shadeon

namespace shadeon::app::check {

// Reads a component's designer fields by name through its reflection declaration (its own
// class and its base classes); null when there is no such field of that type.
Ref<SceneObject>* objectField(Component& component, std::string_view name);
const std::string* textField(Component& component, std::string_view name);
const float* numberField(Component& component, std::string_view name);

// Calls `fn(field, target)` for every object held by an object field or an object-list field
// (list items as "field[i]"); `target` is null for an empty entry.
void forEachObjectField(Component& component, const std::function<void(const std::string&, SceneObject*)>& fn);

}  // namespace shadeon::app::check
