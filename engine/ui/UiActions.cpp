/*
 * Carries out scripted clicks, drags and typing by finding the matching component on an object and
 * calling it. The button decides for itself whether it may react, while sliders and input fields
 * are checked here first, since UiInputField::submit takes the text whatever the field's state.
 */
#include "ui/UiActions.h"

#include "core/ClassRegistry.h"
#include "core/SceneObject.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiRawImage.h"
#include "ui/UiRect.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"
#include "ui/VideoPlayer.h"

namespace shadeon {

bool clickObject(SceneObject& object) {
    UiButton* button = object.getComponent<UiButton>();
    return button && button->click();
}

bool slideObject(SceneObject& object, float value) {
    UiSlider* slider = object.getComponent<UiSlider>();
    if (!slider || !slider->isInteractable()) return false;
    // The result is true even when the slider already stood at this value: it reports that the
    // gesture landed, not that something changed.
    slider->setValue(value);
    return true;
}

bool typeObject(SceneObject& object, const std::string& text) {
    UiInputField* field = object.getComponent<UiInputField>();
    if (!field || !field->isInteractable()) return false;
    field->submit(text);
    return true;
}

// A new UI component class needs a line here. UiBinding::invoke finds classes by name in the
// registry and logs "unknown component class" for one that is not there.
void registerUiClasses() {
    registerClass<UiCanvas>();
    registerClass<UiRect>();
    registerClass<UiText>();
    registerClass<UiImage>();
    registerClass<UiRawImage>();
    registerClass<UiSlider>();
    registerClass<UiToggle>();
    registerClass<UiButton>();
    registerClass<UiInputField>();
    registerClass<VideoPlayer>();
}

}  // namespace shadeon
