#pragma once
#include <string>

#include "core/ClassBuilder.h"
#include "ui/Picture.h"

namespace shadeon {

// A video as a sequence of pictures at a fixed rate. Its pictures are named after the clip and
// carry their frame index; a renderer gets their pixels from the video library (engine/video).
struct VideoClip {
    std::string name;
    float frameRate = 30;  // [Unit: frames per second] [Limit: > 0]
    int frameCount = 30;   // [Limit: >= 0]
    int width = 0;         // [Unit: px]
    int height = 0;        // [Unit: px]

    // [Unit: s] frameCount / frameRate; 0 for a clip that cannot play.
    double duration() const;
    bool playable() const { return frameRate > 0 && frameCount > 0; }
    // The picture of frame `index`, named "NAME#INDEX"; null outside [0, frameCount).
    PicturePtr frame(int index) const;

    static void describe(RecordBuilder<VideoClip>& r) {
        r.field("name", &VideoClip::name).field("frameRate", &VideoClip::frameRate);
        r.field("frameCount", &VideoClip::frameCount).field("width", &VideoClip::width).field("height", &VideoClip::height);
    }
};

}  // namespace shadeon
