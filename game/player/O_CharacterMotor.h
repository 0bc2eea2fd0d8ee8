#pragma once
#include <cstdint>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/LifeToken.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "player/CharacterMotorCore.h"
#include "player/CharacterMotorMovement.h"

namespace shadeon::game {

// The plain character motor. Its owner (a player agent) sets `tr` and `controller`, forwards
// the controller's contacts to OnControllerColliderHit() and calls onFrame() once per frame and
// onFixedStep() once per fixed step. A motor whose owner stops calling it keeps its state until
// it is driven again.
//
// It runs no routines of its own: the landing correction on new ground waits in a small queue
// that the two steps advance, with the same timing as a routine would have (two fixed steps,
// then one frame more while still on that ground).
class O_CharacterMotor : public CharacterMotorCore<CharacterMotorMovement> {
public:
    static void describe(shadeon::RecordBuilder<O_CharacterMotor>& r) { describeMotorFields(r, true); }

    // Expires with this motor; listeners of motor announcements watch it (see MotorRef).
    shadeon::LifeToken life;

protected:
    void awaitPlatformVelocity() override;
    void afterFrameStep() override;
    void afterFixedStep() override;

private:
    struct PendingLanding {
        shadeon::Ref<shadeon::Transform> platform;  // the ground landed on
        int fixedStepsLeft = 2;
        int64_t stamp = 0;        // fixed step count (or, waiting a frame, the frame) last counted
        bool waitingFrame = false;
    };
    std::vector<PendingLanding> pendingLandings_;
};

}  // namespace shadeon::game
