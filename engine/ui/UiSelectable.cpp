#include "ui/UiSelectable.h"

#include "core/SceneObject.h"

namespace shadeon {

bool UiSelectable::isInteractable() const {
    return interactable_ && enabled() && object().activeInHierarchy();
}

}  // namespace shadeon
