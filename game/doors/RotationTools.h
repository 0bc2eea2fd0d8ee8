#pragma once
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "math/Quat.h"

namespace shadeon::game {

namespace OrrinDoorSystem {

// Quaternion blending with a shortest-way option, and a stand-alone timed yaw move (the trigger
// zones' leave reset uses it).
class RotationTools {
public:
    // Component-wise (1 - t) p + t q, not renormalised. With shortWay and a negative dot product
    // of p and q, p is negated first so the blend takes the shorter arc.
    static shadeon::Quat Lerp(shadeon::Quat p, shadeon::Quat q, float t, bool shortWay);

    // A routine that turns `door`'s world rotation from yaw(StartAngle) * yaw(Offset) to
    // yaw(EndAngle) * yaw(Offset) in 1 / Speed seconds of game time, eased by 3f^2 - 2f^3. With
    // EngineConvention false both angles are negated first. Touches no door field. Ends early
    // when the object is destroyed. [Unit: degrees; Speed in moves per second]
    static shadeon::Routine Rotate(shadeon::SceneObject& door, float StartAngle, float EndAngle, float Speed,
                                   bool EngineConvention, float Offset, bool ShortestWay);

    // yaw(a): the rotation of the Euler angles (0, a, 0). [Unit: degrees]
    static shadeon::Quat yaw(float degrees) { return shadeon::Quat::euler(0, degrees, 0); }
};

}  // namespace OrrinDoorSystem

}  // namespace shadeon::game
