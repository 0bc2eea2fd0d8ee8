#pragma once
#include <string>

#include "render/Image.h"

namespace shadeon {

// Gives the pixels of a video clip's frame by clip name and frame index, for pictures that show
// video. The renderer asks for a frame only when it is first drawn, and keeps it until a
// different frame of the clip is drawn.
class VideoFrameSource {
public:
    virtual ~VideoFrameSource() = default;
    // Fills `out` and returns true, or returns false when the clip or frame does not exist.
    virtual bool videoFrame(const std::string& clip, int frame, Image& out) = 0;
};

}  // namespace shadeon
