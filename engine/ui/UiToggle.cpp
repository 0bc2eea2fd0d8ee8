/*
 * Stores a switch's new state before reporting the change, so listeners that read the toggle back
 * see the value they are told.
 */
#include "ui/UiToggle.h"

namespace shadeon {

void UiToggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    fire(listeners_, onValueChanged_, HandlerArg(on), on);
}

int UiToggle::addValueChangedListener(std::function<void(bool)> listener) {
    const int id = nextListenerId();
    listeners_.add(id, std::move(listener));
    return id;
}

bool UiToggle::removeListener(int id) { return listeners_.remove(id); }

}  // namespace shadeon
