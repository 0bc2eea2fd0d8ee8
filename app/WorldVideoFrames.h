#pragma once
#include <string>

#include "render/VideoFrameSource.h"

namespace shadeon {
class World;
}

namespace shadeon::app {

// Hands the renderer the frames of the world's video library: a video player's picture is named
// "CLIP#INDEX", and its frame comes from the clip's file. Without a library or file, no frame
// (the renderer draws its stand-in).
class WorldVideoFrames final : public VideoFrameSource {
public:
    explicit WorldVideoFrames(const World& world) : world_(world) {}
    bool videoFrame(const std::string& picture, int frame, Image& out) override;
    const World& world() const { return world_; }

private:
    const World& world_;
};

}  // namespace shadeon::app
