#pragma once
#include <functional>
#include <vector>

#include "core/ClassBuilder.h"
#include "ui/UiBinding.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace shadeon {

// A push button.
class UiButton : public UiSelectable {
public:
    // A player's click: does nothing and returns false unless the button is interactable
    // (isInteractable()); otherwise calls the runtime listeners in order, then the data
    // bindings, and returns true.
    bool click();

    // Returns an id for removeListener.
    int addClickListener(std::function<void()> listener);
    bool removeListener(int id);

    std::vector<UiBinding>& onClick() { return onClick_; }

    static void describe(ClassBuilder<UiButton>& c) {
        c.name("UiButton").base<UiSelectable>().field("onClick", &UiButton::onClick_);
    }

private:
    std::vector<UiBinding> onClick_;
    UiListeners<> listeners_;
};

}  // namespace shadeon
