#pragma once
#include <iosfwd>

#include "PlayOptions.h"

namespace shadeon::app {

// Plays the game in a window in real time until the window is closed, Escape is pressed or the
// game quits. Returns the exit status: 0 after play, 1 when the window or the start scene could
// not be made, 2 for bad arguments.
//
// Every frame lasts as long as it really took (capped as the engine caps frame time), paced to
// the game's target frame rate when it sets one and otherwise by the window's vertical sync;
// background scene loads run beside the frames. With a recording every frame lasts exactly
// 1/kRecordFps s and loads finish as in the trace runner, so that `shadeon run` replays it to
// the same trace; the session is still paced to real time.
int playLive(const PlayOptions& options, std::ostream& err);

// The frame rate of recorded sessions.
inline constexpr int kRecordFps = 60;

}  // namespace shadeon::app
