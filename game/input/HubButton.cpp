/*
 * Connects a button's virtual handlers to its hub record and registers that record while the
 * button is enabled.
 */
#include "input/HubButton.h"

#include "core/Application.h"

namespace shadeon::game {

void HubButton::onCreate() {
    const shadeon::Platform platform = app().platform();
    isComputerControlled_ = platform != shadeon::Platform::IPhone && platform != shadeon::Platform::Android;
    // The lambdas call virtual methods through this, so the hub reaches the derived button's
    // overrides.
    btnInfo.OnTouchDown = [this](shadeon::Touch t) { onTouchDown(t); };
    btnInfo.OnTouchHold = [this](shadeon::Touch t) { onTouchHold(t); };
    btnInfo.OnTouchUp = [this](shadeon::Touch t) { onTouchUp(t); };
    buttonCreated();
}

void HubButton::onEnable() {
    FPS_Input::AddButton(&btnInfo);
    buttonEnabled();
}

void HubButton::onDisable() {
    // Removal keeps btnInfo.fingerId, so buttonDisabled() can still tell whether a finger held the
    // button.
    FPS_Input::RemoveButton(&btnInfo);
    buttonDisabled();
}

void HubButton::onFrame() {
    if (isComputerControlled_) computerFrame();
}

void HubButton::onTouchDown(const shadeon::Touch&) {}
void HubButton::onTouchHold(const shadeon::Touch&) {}
void HubButton::onTouchUp(const shadeon::Touch&) {}

}  // namespace shadeon::game
