#pragma once
#include <string>

namespace shadeon {

class SceneObject;

// A player's gestures on UI elements, for input scripts (`click PATH`, `slider PATH VALUE`,
// `type PATH TEXT`). Each returns whether the gesture reached an element: a gesture on an
// inactive, disabled or non-interactable element, or on an object without that element, does
// nothing.

// Clicks the object's first UiButton.
bool clickObject(SceneObject& object);
// Drags the object's first UiSlider to `value` (clamped to its range).
bool slideObject(SceneObject& object, float value);
// Types `text` into the object's first UiInputField and confirms it (UiInputField::submit).
bool typeObject(SceneObject& object, const std::string& text);

// Registers every UI component class with the class registry, for scene files.
void registerUiClasses();

}  // namespace shadeon
