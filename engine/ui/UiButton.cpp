/*
 * Lets a click through only while the button is interactable, then fires runtime listeners and
 * data bindings together; a click has no value, so the bindings receive an empty HandlerArg.
 */
#include "ui/UiButton.h"

namespace shadeon {

bool UiButton::click() {
    if (!isInteractable()) return false;
    fire(listeners_, onClick_, HandlerArg{});
    return true;
}

int UiButton::addClickListener(std::function<void()> listener) {
    const int id = nextListenerId();
    listeners_.add(id, std::move(listener));
    return id;
}

bool UiButton::removeListener(int id) { return listeners_.remove(id); }

}  // namespace shadeon
