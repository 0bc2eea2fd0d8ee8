/*
 * Clamps the fill amount to 0..1 on write, and again on read because data sets the field directly.
 */
#include "ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace shadeon {

float UiImage::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }

void UiImage::setFillAmount(float amount) {
    // std::clamp would pass NaN through, so NaN is ignored and the old fill stays.
    if (std::isnan(amount)) return;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace shadeon
