#pragma once
#include <vector>

#include "render/ScreenDrawList.h"
#include "render/detail/GlProgram.h"

namespace shadeon {
class Log;
class VideoFrameSource;
}  // namespace shadeon

namespace shadeon::detail {

class TextureStore;

// Draws a screen draw list over the frame: alpha-blended quads in list order, scaled from the
// list's screen size to the target's, runs of quads with one texture and clip in one call.
class ScreenPass {
public:
    explicit ScreenPass(GraphicsApi api);
    ~ScreenPass();
    ScreenPass(const ScreenPass&) = delete;
    ScreenPass& operator=(const ScreenPass&) = delete;

    // Returns the number of draw calls.
    int draw(const ScreenDrawList& list, int targetWidth, int targetHeight, TextureStore& textures,
             VideoFrameSource* video, Log& log);

private:
    GlProgram program_;
    GLint screen_ = -1, mode_ = -1, texture_ = -1;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<float> vertices_;
};

}  // namespace shadeon::detail
