#pragma once
#include <memory>
#include <set>
#include <string>

#include "core/Log.h"
#include "core/Subsystem.h"

namespace shadeon {
class Display;
class WorldRenderer;
class World;
}  // namespace shadeon

namespace shadeon::app {

class WorldVideoFrames;

// Draws chosen frames of a headless run and saves them as DIR/SCENE-FRAME.png. It draws in the
// frame's render step and only the frames asked for; drawing reads the world and never changes
// it, so a run with pictures traces exactly as one without. The renderer's messages (a missing
// texture) go to standard error, not to the world's log that the trace records.
class ShotTaker final : public Subsystem {
public:
    ShotTaker(World& world, std::set<int> frames, std::string dir);
    ~ShotTaker() override;
    // Opens the headless display (width x height) and the renderer; false with the reason in
    // `error` when that is impossible (no EGL, no folder).
    bool open(int width, int height, std::string& error);
    void beginFrame(int frame) { frame_ = frame; }
    void render(World& world) override;

private:
    World& world_;
    std::set<int> frames_;
    std::string dir_;
    int frame_ = 0;
    Log log_;  // the renderer's messages, kept out of the world's log and so out of the trace
    std::unique_ptr<Display> display_;
    std::unique_ptr<WorldRenderer> renderer_;
    std::unique_ptr<WorldVideoFrames> videos_;
    unsigned settingsEpoch_ = ~0u;  // the device settings' epoch last given to the renderer
};

}  // namespace shadeon::app
