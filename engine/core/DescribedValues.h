#pragma once
// Reading a prepared scene description without building it, for preparation steps that run on
// the loading thread (scene objects and components may only be made on the main thread).
#include <string>
#include <string_view>
#include <vector>

#include "core/FieldCodec.h"
#include "core/SceneDescription.h"
#include "math/Mat4.h"

namespace shadeon {

// Per object of the description (by index): its world matrix from the parent chain and whether
// it and all its parents are active.
struct DescribedPoses {
    std::vector<Mat4> world;
    std::vector<bool> activeInHierarchy;
};
DescribedPoses describedPoses(const SceneDescription& description);

// True when `cls` is `base` or derives from it.
bool describedClassIs(const ClassInfo* cls, const ClassInfo& base);

// "FILE: object "PATH": component TYPE: field "NAME"", the place of a described value in messages.
std::string describedFieldLocation(const SceneDescription& description, const ObjectDesc& object,
                                   const ComponentDesc& component, std::string_view field);

namespace detail {
// References need built objects; off the main thread they are dropped.
class DetachedReadContext final : public ReadContext {
public:
    void deferReference(std::string, std::function<void(SceneObject&)>) override {}
};
[[noreturn]] void throwDescribedFieldError(const SceneDescription& d, const ObjectDesc& o, const ComponentDesc& c,
                                           std::string_view field, const DataError& e);
}  // namespace detail

// Reads the value the description gives field `name` of the component, as a T: the last layer
// that sets it (prefab values, then overrides) wins. Returns false, leaving `out` alone, when no
// layer sets it or the field is not of type T. Throws SceneDataError on a bad value.
template <class T>
bool readDescribedField(const SceneDescription& d, const ObjectDesc& object, const ComponentDesc& component,
                        std::string_view name, T& out) {
    const FieldValue* last = nullptr;
    for (uint32_t l = component.firstLayer; l != kNoDesc; l = d.layers[l].next) {
        const FieldLayer& layer = d.layers[l];
        for (uint32_t i = layer.firstValue; i < layer.firstValue + layer.valueCount; ++i)
            if (d.fieldValues[i].field && d.fieldValues[i].field->name == name) last = &d.fieldValues[i];
    }
    if (!last || !dynamic_cast<const FieldCodecOf<T>*>(last->field->codec)) return false;
    detail::DetachedReadContext ctx;
    try {
        Codec<T>::read(out, last->value, ctx);
    } catch (const DataError& e) {
        detail::throwDescribedFieldError(d, object, component, name, e);
    }
    return true;
}

}  // namespace shadeon
