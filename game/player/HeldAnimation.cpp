/*
 * Prepares an animation object and its overlay layers at creation, then turns fire button presses
 * into its "Fire" action.
 */
#include "player/HeldAnimation.h"

#include "core/World.h"
#include "input/Input.h"

namespace shadeon::game {

void HeldAnimation::onCreate() {
    animationObj.Init();
    for (const O_AnimationObj::AnimationBasedOnName& e : animationObj.animationsBasedOnName)
        for (const std::string& name : overlayClips)
            if (e.animationComp && e.clip && e.clip->name == name)
                if (shadeon::AnimationState* s = e.animationComp->state(name)) s->layer = 1;
}

void HeldAnimation::onFrame() {
    // An empty fireButton switches this off before the input service is looked up.
    if (!fireButton.empty() && world().service<shadeon::Input>().buttonDown(fireButton)) animationObj.InputName("Fire");
}

}  // namespace shadeon::game
