#pragma once
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "player/M_Agent_Regular.h"

namespace shadeon::game {

// The player agent with its camera object: the same agent, which also switches the camera
// object on before its first frame.
class PlayerController : public KONGZHI::M_Agent_Regular {
public:
    shadeon::Ref<shadeon::SceneObject> playerCamera;

    void onStart() override;

    static void describe(shadeon::ClassBuilder<PlayerController>& c) {
        c.name("PlayerController").base<KONGZHI::M_Agent_Regular>();
        c.field("playerCamera", &PlayerController::playerCamera);
    }
};

}  // namespace shadeon::game
