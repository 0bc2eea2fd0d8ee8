#pragma once
#include <cstdint>
#include <vector>

#include "input/InputBackend.h"
#include "input/InputScript.h"
#include "input/RawInputBuilder.h"
#include "input/UiAction.h"

namespace shadeon {

// Replays an input script, for headless runs and tests.
//
// Each poll applies, in file order, every event not yet applied that is due for the frame (see
// ScriptTime::isDue), so the script need not be sorted. What each action does to the device state
// is RawInputBuilder's. Events a reordered script brings out of sequence at run time are ignored
// (moved or ended for a finger that is not down) or restart the touch (began for a finger that is
// down); the parser refuses every case it can see.
class ScriptedInputBackend final : public InputBackend {
public:
    explicit ScriptedInputBackend(InputScript script);

    void poll(int frame, double unscaledTime, RawInput& state) override;

    // UI actions that became due in the last poll, in file order; empties the queue. Actions not
    // taken before the next poll are dropped, so a late taker never replays a stale gesture.
    std::vector<UiAction> takeUiActions();

    // True once every event of the script has been applied.
    bool finished() const { return nextFrame_ == byFrame_.size() && nextSeconds_ == bySeconds_.size(); }

    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    // Event indices in order of due time, for events timed by frame and by seconds; those
    // before next* are applied. A poll looks only at the events it applies and the next one.
    std::vector<uint32_t> byFrame_, bySeconds_;
    size_t nextFrame_ = 0, nextSeconds_ = 0;
    std::vector<uint32_t> due_;
    RawInputBuilder builder_;
};

}  // namespace shadeon
