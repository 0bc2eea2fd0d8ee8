#include "ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

namespace shadeon {

float UiCanvas::match() const { return std::isnan(match_) ? kDefaultMatch : std::clamp(match_, 0.0f, 1.0f); }

float UiCanvas::scaleFor(Vec2 screen) const { return canvasScale(screen, referenceSize_, match()); }

float canvasScale(Vec2 screen, Vec2 reference, float match) {
    if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
    match = std::isnan(match) ? UiCanvas::kDefaultMatch : std::clamp(match, 0.0f, 1.0f);
    // Blending the logarithms keeps a 2x wider and 2x shorter screen at the reference scale.
    const float lw = std::log2(screen.x / reference.x);
    const float lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * match);
}

}  // namespace shadeon
