#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Application.h"

namespace shadeon::app {

// Settings of one headless run (`shadeon run`).
struct RunOptions {
    std::string scene = "LOGO";
    int frames = 600;
    double fps = 60;  // [Limit: > 0] every frame lasts exactly 1/fps s
    Platform platform = Platform::Desktop;
    std::string inputFile;          // empty: no scripted input
    std::optional<std::string> trace;  // "-" standard output, else a file; unset: readable lines
    std::vector<std::string> watch;
    std::vector<std::string> probes;  // PATH:Component.field
    uint64_t seed = 0;
    std::string dataDir;     // device file-system root; empty: the per-user default
    std::string contentDir;  // folder with scenes/ and config/; empty: found automatically
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::vector<int> shotFrames;  // frames to draw and save as pictures (0-based)
    std::string shotDir = ".";    // where the pictures go: DIR/SCENE-FRAME.png
    // Frame N starts no earlier than N/fps seconds of wall time after the first, so that the run
    // can meet another program on the network (frames still last exactly 1/fps s of game time).
    bool realTime = false;
};

}  // namespace shadeon::app
