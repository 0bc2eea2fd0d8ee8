/*
 * Checks the click bindings of the scene's buttons against the objects and components they name.
 * Each binding is tested from target to component to handler and the first failure ends it, so a
 * binding yields at most one finding. Findings are errors placed at the button's object, not at
 * the target.
 */
#include "check/ButtonHandlerRule.h"

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "ui/UiButton.h"

namespace shadeon::app::check {

void ButtonHandlerRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    for (SceneObject* o : context.objects())
        for (UiButton* button : o->getComponents<UiButton>()) {
            const auto& bindings = button->onClick();
            for (std::size_t i = 0; i < bindings.size(); ++i) {
                const UiBinding& b = bindings[i];
                // The index tells bindings apart: the second one is reported as
                // "UiButton.onClick[1]".
                const std::string field = "UiButton.onClick[" + std::to_string(i) + "]";
                auto report = [&](const std::string& text) { context.report(out, Severity::Error, name(), o, field, text); };
                SceneObject* target = b.target;
                if (!target) {
                    report("calls \"" + b.handler + "\" on no target object");
                    continue;
                }
                if (!inScene(context, target)) {
                    report("its target \"" + target->path() + "\" is not an object of this scene");
                    continue;
                }
                // Two flags, because several components can match: one that declares the handler
                // is enough. An empty component name matches every component of the target, and
                // componentFound decides which of the two messages fits.
                bool componentFound = false, handlerFound = false;
                for (const auto& c : target->components()) {
                    if (!b.component.empty() && c->classInfo().name != b.component) continue;
                    componentFound = true;
                    if (c->classInfo().findHandler(b.handler)) handlerFound = true;
                }
                if (!componentFound)
                    report("no component " + b.component + " on \"" + target->path() + "\"");
                else if (!handlerFound)
                    report("no handler \"" + b.handler + "\" on " +
                           (b.component.empty() ? "any component of" : b.component + " on") + " \"" + target->path() + "\"");
            }
        }
}

}  // namespace shadeon::app::check
