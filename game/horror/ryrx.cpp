/*
 * Moves the alpha by speed times frame time and reflects it at the ends of its range.
 */
#include "horror/ryrx.h"
#include "core/Time.h"

#include <algorithm>

namespace shadeon::game {

void ryrx::UpdateTransparent() {
    _curAlpha += time().frameTime() * _varifySpeed;
    // The turn must come before the clamp, which would hide the overshoot: 0.01 less 0.02 gives
    // -0.01, so the speed turns positive and the alpha becomes 0.
    if (_curAlpha < _minAlpha || _curAlpha > _maxAlpha) _varifySpeed = -_varifySpeed;
    _curAlpha = std::clamp(_curAlpha, _minAlpha, _maxAlpha);
    if (shadeon::Renderer* r = renderer_) r->material()->color.a = _curAlpha;
}

}  // namespace shadeon::game
