#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "horror/Switches.h"

namespace shadeon::game {

// A paired switch: every frame, while `ctrl` is active in the scene `daofuxianshi` is switched
// on; otherwise `daofuxitong` is switched off.
class daofuchuangkou : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> ctrl, daofuxianshi, daofuxitong;

    void onFrame() override {
        if (horrorfx::activeInScene(ctrl))
            horrorfx::switchOn({daofuxianshi});
        else
            horrorfx::switchOff({daofuxitong});
    }

    static void describe(shadeon::ClassBuilder<daofuchuangkou>& c) {
        c.name("daofuchuangkou").base<shadeon::Behaviour>();
        c.field("ctrl", &daofuchuangkou::ctrl).field("daofuxianshi", &daofuchuangkou::daofuxianshi);
        c.field("daofuxitong", &daofuchuangkou::daofuxitong);
    }
};

}  // namespace shadeon::game
