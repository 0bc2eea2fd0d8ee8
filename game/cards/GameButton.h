#pragma once
#include <string>

#include "core/Behaviour.h"

namespace shadeon::game {

// A clickable table button: a click of the mouse or a tap whose ray from the table camera hits
// this object's collider first calls OnButton(Message) on the CardGame of the parent object.
class GameButton : public shadeon::Behaviour {
public:
    std::string Message;  // "Reset", "Hit" or "Stop"

    void onFrame() override;

    static void describe(shadeon::ClassBuilder<GameButton>& c) {
        c.name("GameButton").base<shadeon::Behaviour>().field("Message", &GameButton::Message);
    }
};

}  // namespace shadeon::game
