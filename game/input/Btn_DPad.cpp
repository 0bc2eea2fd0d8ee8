#include "input/Btn_DPad.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "player/FPS_Events.h"
#include "render/Camera.h"

namespace shadeon::game {

namespace {

// One axis of deflection. A non-positive radius saturates any offset, and a zero offset stays
// zero instead of dividing 0 by 0.
float deflection(float offset, float radius) {
    if (radius <= 0.0f) return offset > 0.0f ? 1.0f : (offset < 0.0f ? -1.0f : 0.0f);
    return std::clamp(offset / radius, -1.0f, 1.0f);
}

}  // namespace

shadeon::Vec3 Btn_DPad::movementFor(shadeon::Vec2 offset, float radius) {
    return {deflection(offset.x, radius), 0.0f, deflection(offset.y, radius)};
}

void Btn_DPad::onTouchDown(const shadeon::Touch& touch) {
    btnInfo.fingerId = touch.fingerId;
    fingerDown_ = {touch.position.x, touch.position.y, 0.0f};
    // The knob stays where it was last drawn until the first hold report places it.
    showKnob(true);
}

void Btn_DPad::onTouchHold(const shadeon::Touch& touch) {
    const shadeon::Vec2 offset{touch.position.x - fingerDown_.x, touch.position.y - fingerDown_.y};
    FPS_Events::InputMovementVector(movementFor(offset, dPadBtn.radiusForDPad));

    // The knob follows the finger exactly, also beyond the radius.
    shadeon::Transform* knob = dPadBtn.joystickGraphic;
    shadeon::Camera* cam = btnInfo.guiCam;
    if (knob && cam) knob->setPosition(cam->screenToWorldPoint({touch.position.x, touch.position.y, kKnobDistance}));
}

void Btn_DPad::onTouchUp(const shadeon::Touch&) {
    FPS_Events::InputMovementVector(shadeon::Vec3::zero());
    btnInfo.fingerId = FPS_Input::kFreeFinger;
    showKnob(false);
}

void Btn_DPad::computerFrame() {
    const shadeon::Input& input = world().service<shadeon::Input>();
    inputVec_ = {input.axis("Horizontal"), 0.0f, input.axis("Vertical")};
    FPS_Events::InputMovementVector(inputVec_);
}

void Btn_DPad::buttonDisabled() {
    const bool held = btnInfo.fingerId != FPS_Input::kFreeFinger;
    const bool keysMoving = isComputerControlled() && inputVec_ != shadeon::Vec3::zero();
    if (!held && !keysMoving) return;
    inputVec_ = shadeon::Vec3::zero();
    FPS_Events::InputMovementVector(shadeon::Vec3::zero());
    if (held) showKnob(false);
}

void Btn_DPad::showKnob(bool shown) const {
    if (shadeon::Transform* knob = dPadBtn.joystickGraphic) knob->object().setActive(shown);
}

}  // namespace shadeon::game
