#pragma once
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "player/O_AnimationObj.h"

namespace shadeon::game {

// A test-level owner of an animation object, standing in for the held gun that will own one: it
// registers the clips when created, follows the hub's input speed while enabled, asks for the
// action "Fire" when its button goes down, and puts the named overlay clips on layer 1 so that an
// action plays over the walk and idle clips instead of being faded out by them.
class HeldAnimation : public shadeon::Behaviour {
public:
    O_AnimationObj animationObj;
    std::string fireButton = "Fire1";
    std::vector<std::string> overlayClips;

    void onCreate() override;
    void onEnable() override { animationObj.Enable(); }
    void onDisable() override { animationObj.Disable(); }
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<HeldAnimation>& c) {
        c.name("HeldAnimation").base<shadeon::Behaviour>();
        c.field("animationObj", &HeldAnimation::animationObj).field("fireButton", &HeldAnimation::fireButton);
        c.field("overlayClips", &HeldAnimation::overlayClips);
    }
};

}  // namespace shadeon::game
