/*
 * Walks the scene's objects and tests the two ways they can name a scene: directly in a SceneLink,
 * or through a button whose click calls a main menu handler. Handler names are turned into scene
 * names by menuHandlerScene before the existence test.
 */
#include "check/SceneTargetRule.h"

#include "check/SceneLoads.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "flow/SceneLink.h"
#include "flow/mainmenu.h"
#include "ui/UiButton.h"

using namespace shadeon::game;

namespace shadeon::app::check {

void SceneTargetRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    for (SceneObject* o : context.objects()) {
        for (SceneLink* link : o->getComponents<SceneLink>())
            if (!context.sceneExists(link->scene))
                context.report(out, Severity::Error, name(), o, "SceneLink.scene", "\"" + link->scene + "\" is no scene");
        for (UiButton* button : o->getComponents<UiButton>()) {
            const auto& bindings = button->onClick();
            for (std::size_t i = 0; i < bindings.size(); ++i) {
                SceneObject* target = bindings[i].target;
                if (!target || !target->getComponent<mainmenu>()) continue;
                // An empty component name leaves the binding open, so it is still checked here; a
                // binding that names another component is not.
                if (!bindings[i].component.empty() && bindings[i].component != "mainmenu") continue;
                const auto scene = menuHandlerScene(bindings[i].handler);
                // Handlers absent from the table give no scene and raise no finding.
                if (scene && !context.sceneExists(*scene))
                    context.report(out, Severity::Error, name(), o, "UiButton.onClick[" + std::to_string(i) + "]",
                                   "\"" + bindings[i].handler + "\" loads \"" + *scene + "\", which is no scene");
            }
        }
    }
}

}  // namespace shadeon::app::check
