#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "input/HubButton.h"

namespace shadeon::game {

// The direction pad: a floating stick. The point where a finger lands becomes the stick's
// centre; while the finger holds the pad, its offset from that point is published every frame
// as the movement vector (x strafe, z forward, each in -1..1) and the knob graphic follows the
// finger. The lift publishes one zero vector and hides the knob. On a computer the "Horizontal"
// and "Vertical" axes are published instead, every frame, also when both are 0.
// Switched off while it moves the character (a finger holds it, or on a computer the last
// reading was not zero), the pad publishes one zero vector and hides the knob, so the character
// does not walk on with its controls gone. The finger keeps the pad until it lifts (the hub's rule).
class Btn_DPad : public HubButton {
public:
    // The pad's settings, filled in the scene editor.
    struct DPadBtn {
        // The knob shown while a finger holds the pad. Optional: without it only the vector is
        // published.
        shadeon::Ref<shadeon::Transform> joystickGraphic;
        // [Unit: px] [Limit: > 0] Finger offset from the landing point that gives full deflection
        // on one axis. A radius of 0 or less makes every non-zero offset a full deflection.
        float radiusForDPad = 100.0f;

        static void describe(shadeon::RecordBuilder<DPadBtn>& r) {
            r.field("joystickGraphic", &DPadBtn::joystickGraphic).field("radiusForDPad", &DPadBtn::radiusForDPad);
        }
    };

    DPadBtn dPadBtn;

    // [Unit: m] Distance in front of the GUI camera at which the knob is drawn.
    static constexpr float kKnobDistance = 50.0f;

    // The movement vector for a finger offset (touch minus landing point) [Unit: px] and a radius:
    // each axis clamped to -1..1 on its own, no dead zone and no normalisation.
    static shadeon::Vec3 movementFor(shadeon::Vec2 offset, float radius);

    static void describe(shadeon::ClassBuilder<Btn_DPad>& c) {
        c.name("Btn_DPad").base<HubButton>().field("dPadBtn", &Btn_DPad::dPadBtn);
    }

protected:
    void onTouchDown(const shadeon::Touch& touch) override;
    void onTouchHold(const shadeon::Touch& touch) override;
    void onTouchUp(const shadeon::Touch& touch) override;
    void computerFrame() override;
    void buttonDisabled() override;

private:
    void showKnob(bool shown) const;

    // [Unit: px] Where the current finger landed, z = 0.
    shadeon::Vec3 fingerDown_;
    // The last movement vector published in computer mode.
    shadeon::Vec3 inputVec_;
};

}  // namespace shadeon::game
