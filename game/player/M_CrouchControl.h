#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/CharacterController.h"

namespace shadeon::game {

// Eases the camera holder and the controller height toward targets every frame. It keeps no
// crouch state: its owner (the self-contained agent) writes the targets and tests the head room.
class M_CrouchControl : public shadeon::Behaviour {
public:
    // Easing parameter per frame, as O_CrouchControl::speed.
    float speed = 0.5f;
    shadeon::Ref<shadeon::Transform> playerObj;
    shadeon::Ref<shadeon::Transform> mainObj;
    shadeon::Ref<shadeon::CharacterController> contr;
    // Targets: the holder's local height and the controller height. [Unit: m]
    float mainToPos = 0.5f;
    float contrSizeTo = 2;

    // Sets the targets directly. [Unit: m]
    void ChangeVariables(float mainPos, float contrSize);
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<M_CrouchControl>& c) {
        c.name("M_CrouchControl").base<shadeon::Behaviour>();
        c.field("speed", &M_CrouchControl::speed).field("playerObj", &M_CrouchControl::playerObj);
        c.field("mainObj", &M_CrouchControl::mainObj).field("contr", &M_CrouchControl::contr);
        c.field("mainToPos", &M_CrouchControl::mainToPos).field("contrSizeTo", &M_CrouchControl::contrSizeTo);
    }
};

}  // namespace shadeon::game
