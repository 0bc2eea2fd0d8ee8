#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/Application.h"
#include "render/Image.h"

namespace shadeon::app {

class StandardWorld;

// Settings of one live session (`shadeon play`).
struct PlayOptions {
    std::string scene = "LOGO";
    Platform platform = Platform::Desktop;
    int screenWidth = 1280;  // [Unit: px] the window's size
    int screenHeight = 720;
    bool fullscreen = false;
    uint64_t seed = 0;
    std::string recordFile;  // empty: no recording
    std::string dataDir;     // empty: the per-user default
    std::string contentDir;  // empty: found as for `shadeon run`

    // For tests and tools, not on the command line: the trace of the session (as `--trace`
    // writes it, with the `--watch` targets), a hook run after every frame, and the most frames
    // to play (-1: no limit).
    std::ostream* trace = nullptr;
    std::vector<std::string> watch;
    std::function<void(int frame, StandardWorld&)> afterFrame;
    // Called with each drawn frame's picture, before it is shown (costs a read-back).
    std::function<void(int frame, const Image&)> onPicture;
    int maxFrames = -1;
};

}  // namespace shadeon::app
