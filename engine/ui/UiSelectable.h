#pragma once
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "ui/UiBinding.h"
#include "ui/UiListeners.h"

namespace shadeon {

// Base of the elements a player acts on (buttons, sliders, toggles, input fields): the
// designer's "interactable" flag and the firing of runtime listeners and data bindings.
class UiSelectable : public Component {
public:
    // The designer's flag alone.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // True when a player's gesture reaches the element: its object is active in the hierarchy,
    // the component is enabled and the interactable flag is set.
    bool isInteractable() const;

    static void describe(ClassBuilder<UiSelectable>& c) {
        c.name("UiSelectable").field("interactable", &UiSelectable::interactable_);
    }

protected:
    UiSelectable() = default;  // only the concrete elements are created

    int nextListenerId() { return ++lastListenerId_; }

    // Calls the runtime listeners with `values`, then the data bindings with `value` (their
    // Value argument). Works on copies, so a listener may add or remove listeners, change the
    // bindings or destroy the element.
    template <class... Args, class... Values>
    void fire(const UiListeners<Args...>& listeners, const std::vector<UiBinding>& bindings, const HandlerArg& value,
              const Values&... values) {
        World& w = world();
        Log& log = worldLog();
        const std::string where = object().path();
        const auto calls = listeners.snapshot();
        const std::vector<UiBinding> bound = bindings;
        callUiListeners(calls, log, where, values...);
        for (const UiBinding& b : bound) b.invoke(w, value, where);
    }

private:
    Log& worldLog() const;

    bool interactable_ = true;
    int lastListenerId_ = 0;
};

}  // namespace shadeon
