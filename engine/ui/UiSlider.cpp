/*
 * Keeps a slider's number inside its range. Each notifying setter reads the fitted value before
 * its edit and hands it to changed(), which refits and fires on a difference.
 */
#include "ui/UiSlider.h"

#include <algorithm>
#include <cmath>

namespace shadeon {

// The bounds may be given in either order. Rounding can leave the range: in 0.4..2, 0.4 rounds to
// 0 and is stepped up to 1.
float UiSlider::fit(float v) const {
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) {
        float r = std::round(v);
        if (r < lo) r += 1;
        if (r > hi) r -= 1;
        if (r >= lo && r <= hi) v = r;  // a range holding no whole number keeps the clamped value
    }
    return v;
}

float UiSlider::value() const { return fit(value_); }

void UiSlider::setValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    value_ = fit(v);
    changed(before);
}

void UiSlider::setValueWithoutNotify(float v) {
    if (!std::isnan(v)) value_ = fit(v);
}

// Works for reversed ranges too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float UiSlider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    return range == 0 ? 0.0f : (value() - minValue_) / range;
}

void UiSlider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void UiSlider::setMinValue(float v) {
    const float before = value();
    minValue_ = v;
    changed(before);
}

void UiSlider::setMaxValue(float v) {
    const float before = value();
    maxValue_ = v;
    changed(before);
}

void UiSlider::setWholeNumbers(bool on) {
    const float before = value();
    wholeNumbers_ = on;
    changed(before);
}

// Stores before firing, so listeners read the new value; firing comes last because a listener may
// destroy the slider.
void UiSlider::changed(float before) {
    value_ = fit(value_);
    const float now = value_;
    if (now == before) return;
    fire(listeners_, onValueChanged_, HandlerArg(now), now);
}

int UiSlider::addValueChangedListener(std::function<void(float)> listener) {
    const int id = nextListenerId();
    listeners_.add(id, std::move(listener));
    return id;
}

bool UiSlider::removeListener(int id) { return listeners_.remove(id); }

}  // namespace shadeon
