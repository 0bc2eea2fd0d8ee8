/*
 * Turns a target text into a scene object by listing the objects of the scene and persistent
 * roots, then matching by tag, path or name according to the text's form. Each call walks the
 * trees afresh, so nothing is cached.
 */
#include "TargetLookup.h"

#include <vector>

#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::app {

namespace {
// Parents come before their children, and this order decides which object is first for a tag or
// path.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->object(), out);
}
}  // namespace

SceneObject* findTarget(World& world, const std::string& target, std::string* problem) {
    std::vector<SceneObject*> all;
    for (const auto* roots : {&world.sceneRoots(), &world.persistentRoots()})
        for (SceneObject* r : *roots) collect(*r, all);
    auto fail = [&](std::string why) -> SceneObject* {
        if (problem) *problem = std::move(why);
        return nullptr;
    };
    // Only a leading "tag:" counts: "tag:Enemy" looks for the tag "Enemy".
    if (target.rfind("tag:", 0) == 0) {
        const std::string tag = target.substr(4);
        for (SceneObject* o : all)
            if (o->tag() == tag) return o;
        return fail("no object has the tag '" + tag + "'");
    }
    if (target.find('/') != std::string::npos) {
        for (SceneObject* o : all)
            if (o->path() == target) return o;
        return fail("no object at '" + target + "'");
    }
    // Counts all matches instead of stopping at the first, so that an ambiguous name is refused.
    SceneObject* found = nullptr;
    int count = 0;
    for (SceneObject* o : all)
        if (o->name() == target) {
            found = o;
            ++count;
        }
    if (count > 1) return fail(std::to_string(count) + " objects are named '" + target + "'; give a path");
    if (!found) return fail("no object named '" + target + "'");
    return found;
}

}  // namespace shadeon::app
