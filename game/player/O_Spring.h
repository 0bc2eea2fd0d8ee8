#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace shadeon::game {

// The spring types of the controls kit.
class O_Spring {
public:
    // Moves `trans` after `targetTrans` with critically damped smoothing and kicks it off its rest
    // pose with small impulses from the hub's movement and look input. A plain object owned by
    // a component, which calls Init once, Enable / Disable with its own, and FixPosition once per
    // frame when it wants the spring applied.
    class SimpleSpring {
    public:
        shadeon::Ref<shadeon::Transform> trans;
        shadeon::Ref<shadeon::Transform> targetTrans;
        shadeon::Ref<shadeon::Transform> targetParentTrans;
        float smoothTime = 0.2f;     // [Unit: s]
        float rotSmoothTime = 0.1f;  // [Unit: s]
        // Largest decrease of each impulse per step.
        float moveTowardsMaxDeltaMovementForces = 1;
        float moveTowardsMaxDeltaRotationForces = 1;
        // Divisors from input to impulse; negative: the object lags against the input; 0: no impulse.
        float inputVectorMovementDivide = -350;
        float inputVectorRotationDivide = -25;
        // Velocity states of the smoothings.
        shadeon::Vec3 posVec;
        float rotVelX = 0, rotVelY = 0, rotVelZ = 0;
        // Pending impulses: local units, and degrees of local Euler angles.
        shadeon::Vec3 movementForces;
        shadeon::Vec3 rotationForces;
        shadeon::Vec3 startingPosition;

        // Records the local position of `trans`.
        void Init();
        // Subscribes to the hub's movement and look input and puts the object on its rest pose.
        void Enable();
        void Disable();
        void InputMovementVector(shadeon::Vec3 inputVector);
        // Look pitch (y) drives the local x angle, look yaw (x) the local y angle.
        void InputRotationVector(shadeon::Vec3 inputVector);
        // One spring step with the frame time of the world `trans` lives in.
        void FixPosition();
        // The same with a given step. [Unit: s]
        void FixPosition(float deltaTime);

        static void describe(shadeon::RecordBuilder<SimpleSpring>& r) {
            r.field("trans", &SimpleSpring::trans).field("targetTrans", &SimpleSpring::targetTrans);
            r.field("targetParentTrans", &SimpleSpring::targetParentTrans).field("smoothTime", &SimpleSpring::smoothTime);
            r.field("rotSmoothTime", &SimpleSpring::rotSmoothTime);
            r.field("moveTowardsMaxDeltaMovementForces", &SimpleSpring::moveTowardsMaxDeltaMovementForces);
            r.field("moveTowardsMaxDeltaRotationForces", &SimpleSpring::moveTowardsMaxDeltaRotationForces);
            r.field("inputVectorMovementDivide", &SimpleSpring::inputVectorMovementDivide);
            r.field("inputVectorRotationDivide", &SimpleSpring::inputVectorRotationDivide);
            r.field("posVec", &SimpleSpring::posVec).field("rotVelX", &SimpleSpring::rotVelX);
            r.field("rotVelY", &SimpleSpring::rotVelY).field("rotVelZ", &SimpleSpring::rotVelZ);
            r.field("movementForces", &SimpleSpring::movementForces).field("rotationForces", &SimpleSpring::rotationForces);
            r.field("startingPosition", &SimpleSpring::startingPosition);
        }
    };

    // Placeholders for later spring kinds.
    class ProceduralSpring {};
    class AdvancedCameraAnimationSpring {};
};

}  // namespace shadeon::game
