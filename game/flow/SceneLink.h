#pragma once
#include <string>

#include "core/Behaviour.h"

namespace shadeon::game {

// A level designer's way out of a scene: a button calls Load, which loads the scene named by
// `scene` (a loading screen such as "LoadingSceneMenu", say). The game clock runs again before
// the switch, so that leaving a paused game does not carry the stopped clock into the next scene:
// the scale is set in the late step too, after a pause panel's frame step has stopped it again.
class SceneLink : public shadeon::Behaviour {
public:
    std::string scene;

    void Load();
    void onLateFrame() override;

    static void describe(shadeon::ClassBuilder<SceneLink>& c) {
        c.name("SceneLink").base<shadeon::Behaviour>();
        c.field("scene", &SceneLink::scene);
        c.handler("Load", &SceneLink::Load);
    }

private:
    bool leaving_ = false;
};

}  // namespace shadeon::game
