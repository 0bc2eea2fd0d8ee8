/*
 * Goes through the object fields of story triggers and of the two switch-list components, and
 * tests that each filled field points into the scene being checked. Other components are passed
 * over. An unfilled field matters only as a list entry; a single field may stay empty.
 */
#include "check/SwitchListRule.h"

#include "check/ComponentFields.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "flow/StartSwitches.h"
#include "flow/SwitchObjects.h"
#include "horror/StoryTrigger.h"

using namespace shadeon::game;

namespace shadeon::app::check {

void SwitchListRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    for (SceneObject* o : context.objects())
        for (const auto& c : o->components()) {
            const bool story = dynamic_cast<StoryTrigger*>(c.get()) != nullptr;
            const bool lists = dynamic_cast<StartSwitches*>(c.get()) || dynamic_cast<SwitchObjects*>(c.get());
            if (!story && !lists) continue;
            forEachObjectField(*c, [&](const std::string& field, SceneObject* target) {
                const std::string where = c->classInfo().name + "." + field;
                if (!target) {
                    // A bracket in the field name marks an element of a list, as opposed to a
                    // plain field.
                    if (lists && field.find('[') != std::string::npos)
                        context.report(out, Severity::Warning, name(), o, where, "an empty entry in the list");
                    // Leaving here also keeps a null target away from the path() call below.
                    return;
                }
                if (!inScene(context, target))
                    context.report(out, Severity::Error, name(), o, where,
                                   "names \"" + target->path() + "\", which is not an object of this scene");
            });
        }
}

}  // namespace shadeon::app::check
