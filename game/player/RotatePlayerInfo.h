#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Vec2.h"

namespace shadeon::game {

// The body yaw of the player agent: free, or clamped between limits.
struct RotatePlayerInfo {
    shadeon::Ref<shadeon::Transform> thisTrans;
    // Yaw limits; (0, 0) means no limit. [Unit: degrees]
    shadeon::Vec2 minMaxRotation;
    // Current yaw while limited. [Unit: degrees]
    float rotationY = 0;

    // Without limits turns thisTrans by yRot about its own vertical axis; with limits adds yRot
    // to rotationY within them (either order) and sets thisTrans's local Euler angles to
    // (0, rotationY, 0). [Unit: degrees]
    void Rotate(float yRot);

    static void describe(shadeon::RecordBuilder<RotatePlayerInfo>& r) {
        r.field("thisTrans", &RotatePlayerInfo::thisTrans).field("minMaxRotation", &RotatePlayerInfo::minMaxRotation);
        r.field("rotationY", &RotatePlayerInfo::rotationY);
    }
};

}  // namespace shadeon::game
