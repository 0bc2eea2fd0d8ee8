#pragma once
#include "math/Vec2.h"

namespace shadeon {

class SceneObject;
class UiLayout;

// The element a pointer at `point` (screen pixels) lands on: the topmost laid-out element under
// it (the last drawn) that catches pointers. Buttons, sliders, toggles and input fields catch
// them (an enabled one that is not interactable still stops the pointer, but is not returned),
// and so does a UiRect with blocksPointer; texts and images let them through.
// Returns null when nothing takes the pointer.
SceneObject* hitTest(const UiLayout& layout, Vec2 point);

}  // namespace shadeon
