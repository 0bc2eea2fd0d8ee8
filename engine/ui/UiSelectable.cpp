/*
 * Decides whether gestures reach an element, and fetches the world's log for firing listeners.
 */
#include "ui/UiSelectable.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {

bool UiSelectable::isInteractable() const {
    return interactable_ && enabled() && object().activeInHierarchy();
}

Log& UiSelectable::worldLog() const { return world().log(); }

}  // namespace shadeon
