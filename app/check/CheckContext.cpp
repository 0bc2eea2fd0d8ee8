/*
 * Holds what the rules share: the walk over a scene's objects, the adding of findings, the test
 * for belonging to the scene, and the text form of a finding.
 */
#include "check/CheckRule.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"

namespace shadeon::app::check {

namespace {
// Adding the object before its children is what gives the depth-first order.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) collect(child->object(), out);
}
}  // namespace

std::vector<SceneObject*> CheckContext::objects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* root : world.sceneRoots()) collect(*root, out);
    return out;
}

void CheckContext::report(std::vector<Finding>& out, Severity severity, const std::string& rule,
                          const SceneObject* object, const std::string& field, const std::string& message) const {
    // A null object leaves the path empty, which formatFinding() then leaves out.
    out.push_back(Finding{severity, file, object ? object->path() : std::string(), field, message, rule});
}

// Climbs to the topmost ancestor and looks for it among the scene's roots, so an object at any
// depth is judged by its root.
bool inScene(const CheckContext& context, const SceneObject* object) {
    if (!object) return false;
    const Transform* top = &object->transform();
    while (top->parent()) top = top->parent();
    const SceneObject* root = &top->object();
    const auto& roots = context.world.sceneRoots();
    return std::find(roots.begin(), roots.end(), root) != roots.end();
}

// Empty parts vanish with their separators: without object, field and rule the line is
// "scenes/A.json: error: message".
std::string formatFinding(const Finding& f) {
    std::string line = f.file + ": " + (f.severity == Severity::Error ? "error" : "warning") + ": ";
    if (!f.object.empty()) line += "object \"" + f.object + "\": ";
    if (!f.field.empty()) line += f.field + ": ";
    line += f.message;
    if (!f.rule.empty()) line += " [" + f.rule + "]";
    return line;
}

}  // namespace shadeon::app::check
