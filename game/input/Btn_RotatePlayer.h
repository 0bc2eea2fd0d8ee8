#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "input/HubButton.h"
#include "ui/UiSlider.h"

namespace shadeon::game {

// The look area: a finger that begins on it turns the view by its motion each frame; on a
// computer the mouse does, every frame. Publishes the look rotation (x yaw change, y pitch
// change, z = 0) per frame, not scaled by frame time. Touch look is relative to the screen size,
// so a swipe across the whole width turns by 960 / rotatePlayerDivider degrees at any resolution.
class Btn_RotatePlayer : public HubButton {
public:
    // Look speeds, filled in the scene editor and replaced by LMD().
    struct RotatePlayerBtn {
        // [Limit: > 0] Divides touch motion: larger is slower. A value of 0 or less stops touch look.
        float rotatePlayerDivider = 3.0f;
        // Multiply the "Mouse X" and "Mouse Y" axes.
        float mouseSensitivityX = 15.0f;
        float mouseSensitivityY = 15.0f;

        static void describe(shadeon::RecordBuilder<RotatePlayerBtn>& r) {
            r.field("rotatePlayerDivider", &RotatePlayerBtn::rotatePlayerDivider);
            r.field("mouseSensitivityX", &RotatePlayerBtn::mouseSensitivityX);
            r.field("mouseSensitivityY", &RotatePlayerBtn::mouseSensitivityY);
        }
    };

    // The last look sensitivity taken from the slider.
    float lingmindu = 0.0f;
    // The settings slider that sets look sensitivity. Scene data.
    shadeon::Ref<shadeon::UiSlider> MD;
    RotatePlayerBtn rotatePlayerBtn;

    // [Unit: px] The reference screen size that touch look speed is relative to.
    static constexpr float kReferenceWidth = 960.0f;
    static constexpr float kReferenceHeight = 640.0f;

    // Takes the slider's current value as the sensitivity: the touch divider and both mouse
    // multipliers all become that value, so a higher value makes mouse look faster and touch
    // look slower. Wired to the slider's value-changed notification. Without a slider: nothing.
    void LMD();

    // The rotation for a touch's frame motion [Unit: px] on a screen of the given size [Unit: px]
    // [Limit: > 0]: zero when the divider is not positive.
    static shadeon::Vec3 touchRotationFor(shadeon::Vec2 delta, float screenWidth, float screenHeight, float divider);

    static void describe(shadeon::ClassBuilder<Btn_RotatePlayer>& c) {
        c.name("Btn_RotatePlayer").base<HubButton>();
        c.field("lingmindu", &Btn_RotatePlayer::lingmindu).field("MD", &Btn_RotatePlayer::MD);
        c.field("rotatePlayerBtn", &Btn_RotatePlayer::rotatePlayerBtn);
        c.handler("LMD", &Btn_RotatePlayer::LMD);
    }

protected:
    void onTouchHold(const shadeon::Touch& touch) override;
    void onTouchUp(const shadeon::Touch& touch) override;
    void computerFrame() override;
};

}  // namespace shadeon::game
