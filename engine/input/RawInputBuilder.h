#pragma once
#include <vector>

#include "input/InputEvent.h"
#include "input/Touch.h"
#include "input/UiAction.h"

namespace shadeon {

struct RawInput;

// Builds a frame's device state from input actions, in the order they are applied, with the
// meaning input scripts give them. Shared by the scripted and the live backends, so what a live
// device delivered and the recording of it replay to the same state.
//
// Per-frame state: mouse and wheel motion and typed text are the sum of this frame's actions and
// empty otherwise. A mouse move does not move the cursor and a cursor position produces no motion.
//
// Touches: a touch is Began in the frame of its `began` action, Stationary (zero delta) in every
// later frame without an action, Moved with the summed delta in a frame with `moved` actions, and
// Ended or Canceled in the frame of that action; it is gone the frame after. Several actions for
// one finger in a frame combine (began then moved reports Began at the final position). Touches
// are listed in the order the fingers began (a finger that ends and begins again in one frame is
// listed twice that frame: the ended touch, then the new one). Moved or ended for a finger that is
// not down is ignored; began for a finger that is down restarts the touch.
//
// Key and button presses are held state: a press and release in the same frame is not seen.
class RawInputBuilder {
public:
    // Starts a frame at `unscaledTime` [Unit: s]: clears this frame's fields of `state`, drops the
    // touches that ended last frame and makes the others stationary.
    void beginFrame(double unscaledTime, RawInput& state);
    // UI actions are kept for takeUiActions; everything else changes `state`.
    void apply(const InputAction& action, RawInput& state);
    // Ends the frame: writes the touches into `state`.
    void endFrame(RawInput& state) const;

    // True while the finger is down (began and not yet ended) in the frame being built.
    bool fingerDown(int finger) const;
    // UI actions applied since beginFrame, in order; empties the list.
    std::vector<UiAction> takeUiActions();

private:
    void applyTouch(const TouchEvent& event);
    Touch* liveTouch(int finger);

    std::vector<Touch> touches_;
    std::vector<UiAction> uiActions_;
    double lastTime_ = 0;
    bool started_ = false;
};

}  // namespace shadeon
