/*
 * Finds names that are ambiguous among siblings and reports those that a Check_obj looks up. It
 * first gathers the objects that share a name with a sibling, then compares each finder's two
 * names with their paths and names. Duplicates that no finder uses give no finding.
 */
#include "check/DuplicateNameRule.h"

#include <map>
#include <set>

#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "horror/Check_obj.h"

using namespace shadeon::game;

namespace shadeon::app::check {

void DuplicateNameRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    const std::vector<SceneObject*> objects = context.objects();
    // Objects sharing a name with a sibling (scene roots count as siblings).
    std::set<const SceneObject*> shared;
    // Groups the siblings by name and keeps every member of a group larger than one: of "Key",
    // "Key", "Lamp" both keys are added.
    auto siblings = [&](const std::vector<SceneObject*>& group) {
        std::map<std::string, std::vector<SceneObject*>> byName;
        for (SceneObject* s : group) byName[s->name()].push_back(s);
        for (auto& [n, list] : byName)
            if (list.size() > 1) shared.insert(list.begin(), list.end());
    };
    // Roots are in no object's child list, so they are compared here on their own.
    siblings(context.world.sceneRoots());
    for (SceneObject* o : objects) {
        std::vector<SceneObject*> children;
        for (Transform* t : o->transform().children()) children.push_back(&t->object());
        siblings(children);
    }
    if (shared.empty()) return;
    std::set<std::string> reported;  // one finding per name looked up
    for (SceneObject* o : objects)
        for (const auto& c : o->components()) {
            // The name goes into reported only after it has matched, since that insert is the last
            // test. Empty names are skipped, and a name used by two finders is reported for the
            // first alone.
            if (auto* finder = dynamic_cast<Check_obj*>(c.get()))
                for (const std::string* n : {&finder->gbname1, &finder->gbname2})
                    for (const SceneObject* s : shared)
                        if (!n->empty() && (s->path() == *n || s->name() == *n) && reported.insert(*n).second)
                            context.report(out, Severity::Error, name(), s, "",
                                           "shares its name with a sibling, and Check_obj on \"" + o->path() +
                                               "\" finds it by the name \"" + *n + "\"");
        }
}

}  // namespace shadeon::app::check
