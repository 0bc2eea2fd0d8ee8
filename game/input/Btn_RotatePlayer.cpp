/*
 * Publishes look rotation through FPS_Events, from touch motion or from the mouse axes, and keeps
 * no rotation itself. Touch motion goes through touchRotationFor, which divides it, while
 * computerFrame multiplies the axes. LMD overwrites the settings that both paths read on their
 * next report.
 */
#include "input/Btn_RotatePlayer.h"

#include "core/World.h"
#include "input/Input.h"
#include "player/FPS_Events.h"

namespace shadeon::game {

// A slider value of 0 stops both kinds of look: touchRotationFor then returns zero, and the mouse
// axes are multiplied by 0.
void Btn_RotatePlayer::LMD() {
    shadeon::UiSlider* slider = MD;
    if (!slider) return;
    const float v = slider->value();
    lingmindu = v;
    rotatePlayerBtn.rotatePlayerDivider = v;
    rotatePlayerBtn.mouseSensitivityX = v;
    rotatePlayerBtn.mouseSensitivityY = v;
}

shadeon::Vec3 Btn_RotatePlayer::touchRotationFor(shadeon::Vec2 delta, float screenWidth, float screenHeight,
                                                 float divider) {
    // A non-positive divider would turn by infinity or backwards; no look then.
    if (divider <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) return shadeon::Vec3::zero();
    // With divider 3 on a 1920 px wide screen, a 12 px move gives 12 / (3 * 2) = 2; at 960 px, 6
    // px gives the same.
    return {delta.x / (divider * (screenWidth / kReferenceWidth)),
            delta.y / (divider * (screenHeight / kReferenceHeight)), 0.0f};
}

void Btn_RotatePlayer::onTouchHold(const shadeon::Touch& touch) {
    const shadeon::Input& input = world().service<shadeon::Input>();
    FPS_Events::InputRotationVector(touchRotationFor(touch.deltaPosition, static_cast<float>(input.screenWidth()),
                                                     static_cast<float>(input.screenHeight()),
                                                     rotatePlayerBtn.rotatePlayerDivider));
}

void Btn_RotatePlayer::onTouchUp(const shadeon::Touch&) { FPS_Events::InputRotationVector(shadeon::Vec3::zero()); }

void Btn_RotatePlayer::computerFrame() {
    const shadeon::Input& input = world().service<shadeon::Input>();
    FPS_Events::InputRotationVector({input.axis("Mouse X") * rotatePlayerBtn.mouseSensitivityX,
                                     input.axis("Mouse Y") * rotatePlayerBtn.mouseSensitivityY, 0.0f});
}

}  // namespace shadeon::game
