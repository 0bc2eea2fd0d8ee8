/*
 * Works out world matrices, active flags and error locations from the description's index-linked
 * tables alone. Poses are computed from each root downwards, so a parent's result is ready before
 * its children use it.
 */
#include "core/DescribedValues.h"

namespace shadeon {

namespace {
// The parent matrix is a reference into out.world, so that vector must have its full size before
// the walk starts.
void walkPoses(const SceneDescription& d, uint32_t index, const Mat4& parent, bool parentActive, DescribedPoses& out) {
    const ObjectDesc& o = d.objects[index];
    out.world[index] = parent * Mat4::trs(o.position, o.rotation, o.scale);
    out.activeInHierarchy[index] = parentActive && o.active;
    for (uint32_t c = o.firstChild; c != kNoDesc; c = d.objects[c].nextSibling)
        walkPoses(d, c, out.world[index], out.activeInHierarchy[index], out);
}
}  // namespace

DescribedPoses describedPoses(const SceneDescription& description) {
    DescribedPoses out;
    // Objects that no root leads to keep these values: identity and inactive.
    out.world.assign(description.objects.size(), Mat4::identity());
    out.activeInHierarchy.assign(description.objects.size(), false);
    for (uint32_t r : description.roots) walkPoses(description, r, Mat4::identity(), true, out);
    return out;
}

bool describedClassIs(const ClassInfo* cls, const ClassInfo& base) {
    for (; cls; cls = cls->parent)
        if (cls == &base) return true;
    return false;
}

std::string describedFieldLocation(const SceneDescription& description, const ObjectDesc& object,
                                   const ComponentDesc& component, std::string_view field) {
    return description.fileOf(object.scope) + ": object \"" + object.where + "\": component " + component.cls->name +
           ": field \"" + std::string(field) + "\"";
}

namespace detail {
void throwDescribedFieldError(const SceneDescription& d, const ObjectDesc& o, const ComponentDesc& c,
                              std::string_view field, const DataError& e) {
    std::string path(field);
    // Joins the field and the path inside it: "points" with "[2].time" gives "points[2].time", and
    // with "time" gives "points.time".
    if (!e.fieldPath().empty()) path += e.fieldPath()[0] == '[' ? e.fieldPath() : "." + e.fieldPath();
    throw SceneDataError(describedFieldLocation(d, o, c, path) + ": " + e.problem());
}
}  // namespace detail

}  // namespace shadeon
