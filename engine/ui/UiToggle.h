#pragma once
#include <functional>
#include <vector>

#include "core/ClassBuilder.h"
#include "ui/Picture.h"
#include "ui/UiBinding.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace shadeon {

// An on/off switch.
class UiToggle : public UiSelectable {
public:
    bool isOn() const { return isOn_; }
    // When the state changes, calls the runtime listeners, then the data bindings (Value passes
    // the new state as a bool).
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    // Flips the state, as a player's tap does.
    void toggle() { setIsOn(!isOn_); }

    // Returns an id for removeListener.
    int addValueChangedListener(std::function<void(bool)> listener);
    bool removeListener(int id);

    std::vector<UiBinding>& onValueChanged() { return onValueChanged_; }

    // How it is drawn: pictures for the box and the check; without them, flat colours.
    PicturePtr boxPicture, checkPicture;

    static void describe(ClassBuilder<UiToggle>& c) {
        c.name("UiToggle").base<UiSelectable>();
        c.field("isOn", &UiToggle::isOn_).field("onValueChanged", &UiToggle::onValueChanged_);
        c.field("boxPicture", &UiToggle::boxPicture).field("checkPicture", &UiToggle::checkPicture);
        c.handler("SetIsOn", &UiToggle::setIsOn);
    }

private:
    bool isOn_ = false;
    std::vector<UiBinding> onValueChanged_;
    UiListeners<bool> listeners_;
};

}  // namespace shadeon
