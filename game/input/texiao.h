#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "input/Touch.h"

namespace shadeon::game {

// Keeps two markers under up to two fingers, each placed `z` in front of the main camera at its
// finger's screen position, once per physics step. A slot ("L" or "R") is free while its stored
// touch is canceled or ended.
class texiao : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> mouse_L;
    shadeon::Ref<shadeon::SceneObject> mouse_R;
    int z = 9;  // [Unit: m]
    shadeon::Touch touch_L = freeTouch();
    shadeon::Touch touch_R = freeTouch();

    void onStart() override;
    void onFixedStep() override;
    // Copies touch number i into the slot LorR and puts its marker under it.
    void CreatTouch(int i, std::string LorR);

    static void describe(shadeon::ClassBuilder<texiao>& c) {
        c.name("texiao").base<shadeon::Behaviour>();
        c.field("mouse_L", &texiao::mouse_L).field("mouse_R", &texiao::mouse_R).field("z", &texiao::z);
    }

private:
    static shadeon::Touch freeTouch();
    static bool isFree(const shadeon::Touch& t);
};

}  // namespace shadeon::game
