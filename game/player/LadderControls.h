#pragma once
#include "core/ClassBuilder.h"

namespace shadeon::game {

// Climbing state of a character motor. Climbing lasts while ladder contacts keep coming: each
// contact refreshes `counter`, and the motor's frame step ends climbing `timeBuffer` seconds
// after the last one.
struct LadderControls {
    float movementOnLadder = 2;  // climb speed factor [Unit: (m/s) per degree of pitch]
    bool onLadder = false;
    float timeBuffer = 0.2f;  // [Unit: s] how long climbing lasts after the last ladder contact
    float counter = 0;        // [Unit: s] game time of the last ladder contact
    float camRot = 0;         // [Unit: degrees] the look pitch, negated: looking up gives a negative value

    bool IsOnLadder() const { return onLadder; }
    float CamRot() const { return camRot; }
    void CamRot(float value) { camRot = value; }

    // A ladder contact at game time `now`. [Unit: s]
    void GetOnLadder(float now) {
        onLadder = true;
        counter = now;
    }
    // Ends climbing once `timeBuffer` has passed since the last contact. [Unit: s]
    void GetOffLadder(float now) {
        if (timeBuffer < now - counter) onLadder = false;
    }

    static void describe(shadeon::RecordBuilder<LadderControls>& r) {
        r.field("movementOnLadder", &LadderControls::movementOnLadder).field("onLadder", &LadderControls::onLadder);
        r.field("timeBuffer", &LadderControls::timeBuffer).field("counter", &LadderControls::counter);
        r.field("camRot", &LadderControls::camRot);
    }
};

}  // namespace shadeon::game
