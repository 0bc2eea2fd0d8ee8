/*
 * Gives typed access to component fields through their reflection data. The named look-ups return
 * a pointer into the component itself, valid only as long as the component lives, while
 * forEachObjectField() visits the object references.
 */
#include "check/ComponentFields.h"

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/SceneObject.h"

namespace shadeon::app::check {

namespace {
// The address of a type's codec serves as its type tag: the cast below is valid only because the
// codecs are the same object.
template <class T>
T* fieldOf(Component& component, std::string_view name) {
    const ClassInfo* owner = nullptr;
    const FieldInfo* field = component.classInfo().findField(name, &owner);
    if (!field || !owner || field->codec != &codecOf<T>()) return nullptr;
    // The address is taken relative to the class that declares the field, which may be a base, so
    // owner converts the component pointer first.
    return static_cast<T*>(field->address(owner->self(&component)));
}
}  // namespace

Ref<SceneObject>* objectField(Component& component, std::string_view name) {
    return fieldOf<Ref<SceneObject>>(component, name);
}
const std::string* textField(Component& component, std::string_view name) { return fieldOf<std::string>(component, name); }
const float* numberField(Component& component, std::string_view name) { return fieldOf<float>(component, name); }

void forEachObjectField(Component& component, const std::function<void(const std::string&, SceneObject*)>& fn) {
    // Starts at the component's own class and climbs to its bases, so inherited fields come last.
    for (const ClassInfo* cls = &component.classInfo(); cls; cls = cls->parent) {
        for (const FieldInfo& field : cls->fields.fields) {
            void* at = field.address(cls->self(&component));
            if (field.codec == &codecOf<Ref<SceneObject>>()) {
                fn(field.name, static_cast<Ref<SceneObject>*>(at)->get());
            } else if (field.codec == &codecOf<std::vector<Ref<SceneObject>>>()) {
                auto& list = *static_cast<std::vector<Ref<SceneObject>>*>(at);
                // An empty list makes no call; two items in "doors" arrive as "doors[0]" and
                // "doors[1]".
                for (std::size_t i = 0; i < list.size(); ++i)
                    fn(field.name + "[" + std::to_string(i) + "]", list[i].get());
            }
        }
    }
}

}  // namespace shadeon::app::check
