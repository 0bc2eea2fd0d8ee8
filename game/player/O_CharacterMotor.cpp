/*
 * Holds each landing in a queue until its correction is due, so the landing call itself corrects
 * nothing. The fixed step counts an entry down, then either finishes it or hands it to the frame
 * step. `stamp` switches from fixed steps to frames at that handover, so both steps test
 * `waitingFrame` before comparing it.
 */
#include "player/O_CharacterMotor.h"
#include "core/Time.h"

#include <algorithm>

namespace shadeon::game {

void O_CharacterMotor::awaitPlatformVelocity() {
    pendingLandings_.push_back(PendingLanding{movingPlatform.activePlatform, 2, clock().fixedStepCount(), false});
}

void O_CharacterMotor::afterFixedStep() {
    if (pendingLandings_.empty()) return;
    const shadeon::Time& t = clock();
    std::erase_if(pendingLandings_, [&](PendingLanding& w) {
        if (w.waitingFrame || t.fixedStepCount() <= w.stamp) return false;  // not a later fixed step
        w.stamp = t.fixedStepCount();
        // A landing stamped at step 10 is counted at 11 and 12. If the motor has then left that
        // platform, the correction runs now, without the extra frame.
        if (--w.fixedStepsLeft > 0) return false;
        if (grounded && w.platform.get() == movingPlatform.activePlatform.get()) {
            w.waitingFrame = true;
            w.stamp = t.frameCount();
            return false;
        }
        finishLandingCorrection();
        return true;
    });
}

void O_CharacterMotor::afterFrameStep() {
    if (pendingLandings_.empty()) return;
    const shadeon::Time& t = clock();
    std::erase_if(pendingLandings_, [&](PendingLanding& w) {
        if (!w.waitingFrame || t.frameCount() <= w.stamp) return false;
        finishLandingCorrection();
        return true;
    });
}

}  // namespace shadeon::game
