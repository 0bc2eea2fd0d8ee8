#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Vec2.h"

namespace shadeon::game {

// The look pitch of the player agent: clamped between its limits and applied to the transform
// that pitches (usually the camera's parent).
struct CameraInfo {
    shadeon::Ref<shadeon::Transform> camObj;
    // Lowest and highest pitch; (0, 0) keeps the view level. [Unit: degrees]
    shadeon::Vec2 minMaxRotation;
    // Current pitch, positive looks up. [Unit: degrees]
    float rotationY = 0;

    // Adds yRot to the pitch within the limits (either order) and sets camObj's local Euler
    // angles to (-pitch, 0, 0). [Unit: degrees]
    void Rotate(float yRot);

    static void describe(shadeon::RecordBuilder<CameraInfo>& r) {
        r.field("camObj", &CameraInfo::camObj).field("minMaxRotation", &CameraInfo::minMaxRotation);
        r.field("rotationY", &CameraInfo::rotationY);
    }
};

}  // namespace shadeon::game
