#pragma once
#include <functional>
#include <vector>

#include "core/ClassBuilder.h"
#include "ui/Picture.h"
#include "ui/UiBinding.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace shadeon {

// A value between a minimum and a maximum, set by dragging (a player) or by scripts (progress
// bars). The value is always kept inside the range and, with wholeNumbers, rounded.
class UiSlider : public UiSelectable {
public:
    // The value, clamped to the range (and rounded with wholeNumbers).
    float value() const;
    // Sets the value (clamped, rounded); when it changed, calls the runtime listeners, then the
    // data bindings (Value passes the new value as a float). NaN is ignored.
    void setValue(float v);
    // The same without any notification.
    void setValueWithoutNotify(float v);
    // The value's place in the range: 0 at minValue, 1 at maxValue (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-clamps the value, notifying when that changed it.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);

    // Returns an id for removeListener.
    int addValueChangedListener(std::function<void(float)> listener);
    bool removeListener(int id);

    std::vector<UiBinding>& onValueChanged() { return onValueChanged_; }

    // How it is drawn: pictures for the track, the filled part and the handle; a part without
    // a picture is a flat colour.
    PicturePtr trackPicture, fillPicture, handlePicture;

    static void describe(ClassBuilder<UiSlider>& c) {
        c.name("UiSlider").base<UiSelectable>();
        c.field("value", &UiSlider::value_).field("minValue", &UiSlider::minValue_).field("maxValue", &UiSlider::maxValue_);
        c.field("wholeNumbers", &UiSlider::wholeNumbers_).field("onValueChanged", &UiSlider::onValueChanged_);
        c.field("trackPicture", &UiSlider::trackPicture).field("fillPicture", &UiSlider::fillPicture);
        c.field("handlePicture", &UiSlider::handlePicture);
        c.handler("SetValue", &UiSlider::setValue);
    }

private:
    float fit(float v) const;
    void changed(float before);

    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    std::vector<UiBinding> onValueChanged_;
    UiListeners<float> listeners_;
};

}  // namespace shadeon
