/*
 * Finds the loaders of a scene by asking loaderTarget about each component, then reports problems
 * in three stages: how many there are, where each one leads, and whether its two display fields
 * are filled. The fields are reached by name through the class information, so the loader classes
 * need no common interface here. Nothing in the scene is changed; the results go into the caller's
 * list.
 */
#include "check/LoaderRule.h"

#include "check/SceneLoads.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/ClassInfo.h"
#include "core/FieldCodec.h"
#include "flow/LoadingScreen.h"

namespace shadeon::app::check {

void LoaderRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    std::vector<Component*> loaders;
    for (SceneObject* o : context.objects())
        for (const auto& c : o->components())
            if (loaderTarget(*c)) loaders.push_back(c.get());
    // rfind with start position 0 is a prefix test: "LoadingScene3" matches, "MyLoadingScene" does
    // not.
    const bool loadingScene = context.sceneName.rfind("LoadingScene", 0) == 0;
    if (loadingScene && loaders.empty())
        context.report(out, Severity::Error, name(), nullptr, "", "a loading scene without a loader");
    if (loaders.size() > 1)
        context.report(out, Severity::Error, name(), &loaders[1]->object(), loaders[1]->classInfo().name,
                       std::to_string(loaders.size()) + " loaders in one scene (the first is on \"" +
                           loaders[0]->object().path() + "\"); each would load its scene");
    for (Component* c : loaders) {
        const std::string cls = c->classInfo().name;
        const std::string target = *loaderTarget(*c);
        if (!context.sceneExists(target))
            context.report(out, Severity::Error, name(), &c->object(), cls, "loads \"" + target + "\", which is no scene");
        // The screen sets its slider and text in every frame of the load, without asking.
        for (const char* field : {"m_Slider", "m_Text"}) {
            // The field may be declared in a base class, so its address is taken from the object
            // as the declaring class sees it. A loader class without the field is skipped.
            const ClassInfo* owner = nullptr;
            const FieldInfo* info = c->classInfo().findField(field, &owner);
            if (!info || !owner) continue;
            const void* at = info->address(owner->self(c));
            // Codecs are compared by address to learn the field's type before the cast. A field of
            // another type counts as set.
            const bool set = info->codec == &codecOf<Ref<UiSlider>>() ? static_cast<const Ref<UiSlider>*>(at)->get() != nullptr
                             : info->codec == &codecOf<Ref<UiText>>() ? static_cast<const Ref<UiText>*>(at)->get() != nullptr
                                                                     : true;
            if (!set) context.report(out, Severity::Error, name(), &c->object(), cls + "." + field, "not set");
        }
    }
}

}  // namespace shadeon::app::check
