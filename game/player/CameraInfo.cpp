#include "player/CameraInfo.h"

#include <algorithm>

#include "math/Scalar.h"

namespace shadeon::game {

void CameraInfo::Rotate(float yRot) {
    // Designers may write the limits in either order.
    const float lo = std::min(minMaxRotation.x, minMaxRotation.y), hi = std::max(minMaxRotation.x, minMaxRotation.y);
    rotationY = shadeon::clamp(rotationY + yRot, lo, hi);
    camObj->setLocalEuler({-rotationY, 0, 0});
}

}  // namespace shadeon::game
