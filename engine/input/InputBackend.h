#pragma once

namespace shadeon {

struct RawInput;

// The seam between the input service and a device: a scripted replay in headless runs, a window
// system in live play.
class InputBackend {
public:
    virtual ~InputBackend();

    // Called once at the start of every frame, before any query. Updates `state`, which persists
    // between calls (held keys stay held), and rewrites its per-frame fields.
    // frame: 0-based frame index. unscaledTime: [Unit: s] unscaled time at the start of the frame;
    // frame 0 starts at 0.
    virtual void poll(int frame, double unscaledTime, RawInput& state) = 0;
};

}  // namespace shadeon
