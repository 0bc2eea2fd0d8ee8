#pragma once
#include <vector>

#include "input/InputBackend.h"
#include "input/InputScript.h"
#include "input/Touch.h"
#include "input/UiAction.h"

namespace shadeon {

// Replays an input script, for headless runs and tests.
//
// Each poll applies, in file order, every event not yet applied that is due for the frame (see
// ScriptTime::isDue), so the script need not be sorted. Per-frame state: mouse and wheel motion
// are the sum of this frame's events and zero otherwise. mousemove does not move the cursor and
// mousepos produces no motion, so a script controls each on its own.
//
// Touches: a touch is Began in the frame of its `began` event, Stationary (zero delta) in every
// later frame without an event, Moved with the summed delta in a frame with `moved` events, and
// Ended or Canceled in the frame of that event; it is gone the frame after. Several events for one
// finger in a frame combine (began then moved reports Began at the final position). Touches are
// listed in the order the fingers began (a finger that ends and begins again in one frame is listed
// twice that frame: the ended touch, then the new one). Events a reordered script brings out of sequence at run
// time are ignored (moved or ended for a finger that is not down) or restart the touch (began for
// a finger that is down); the parser refuses every case it can see.
//
// Key and button presses are held state: a press and release in the same frame is not seen.
class ScriptedInputBackend final : public InputBackend {
public:
    explicit ScriptedInputBackend(InputScript script);

    void poll(int frame, double unscaledTime, RawInput& state) override;

    // UI actions that became due in the last poll, in file order; empties the queue. Actions not
    // taken before the next poll are dropped, so a late taker never replays a stale gesture.
    std::vector<UiAction> takeUiActions();

    // True once every event of the script has been applied.
    bool finished() const { return firstPending_ == script_.events().size(); }

    const InputScript& script() const { return script_; }

private:
    void apply(const InputEvent& event, RawInput& state);
    void applyTouch(const TouchEvent& event);
    Touch* liveTouch(int finger);

    InputScript script_;
    std::vector<bool> applied_;
    // Events before this index are all applied.
    size_t firstPending_ = 0;
    std::vector<Touch> touches_;
    std::vector<UiAction> uiActions_;
    double lastPollTime_ = 0;
    bool polled_ = false;
};

}  // namespace shadeon
