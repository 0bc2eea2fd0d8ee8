#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// Desktop mouse look with smoothing: the view pitches, and either the view or `characterBody`
// yaws, from the raw "Mouse X" and "Mouse Y" axes. Angles accumulate from the start-up pose and
// are clamped to half of `clampInDegrees` either way (360 or more: free).
class MouseLook : public shadeon::Behaviour {
public:
    shadeon::Vec2 sensitivity{2, 2};
    // The smoothed delta moves 1 / Smoothing of the way to the new delta each frame.
    shadeon::Vec2 Smoothing{2, 2};
    shadeon::Vec2 clampInDegrees{360, 180};  // [Unit: degrees] total range, x horizontal
    shadeon::Vec2 targetDirection;           // start-up Euler x and y of the view
    shadeon::Vec2 targetCharacterDirection;  // start-up Euler x and y of the body
    shadeon::Ref<shadeon::SceneObject> characterBody;

    void onStart() override;
    void onFrame() override;
    shadeon::Vec2 mouseAbsolute() const { return _mouseAbsolute; }

    static void describe(shadeon::ClassBuilder<MouseLook>& c) {
        c.name("MouseLook").base<shadeon::Behaviour>();
        c.field("sensitivity", &MouseLook::sensitivity).field("Smoothing", &MouseLook::Smoothing);
        c.field("clampInDegrees", &MouseLook::clampInDegrees).field("targetDirection", &MouseLook::targetDirection);
        c.field("targetCharacterDirection", &MouseLook::targetCharacterDirection);
        c.field("characterBody", &MouseLook::characterBody);
    }

private:
    shadeon::Vec2 _mouseAbsolute;
    shadeon::Vec2 _smoothMouse;
};

}  // namespace shadeon::game
