#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "render/Image.h"
#include "render/RenderQuality.h"
#include "render/ScreenDrawList.h"
#include "render/detail/Gl.h"

namespace shadeon {
class Log;
class VideoFrameSource;
}  // namespace shadeon

namespace shadeon::detail {

// The renderer's textures: material textures (assets/textures/NAME.png or .jpg, sRGB, mipmapped)
// and UI pictures (assets/pictures/NAME...) under the content root, each read once; video frames
// through the frame source; coverage bitmaps, re-uploaded when their version changes. A missing
// or unreadable file is one log error and a magenta checker in its place.
class TextureStore {
public:
    TextureStore() = default;
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    void setContentRoot(const std::string& root);
    GLuint texture(const std::string& name, Log& log) { return fromFile("textures", name, true, log); }
    GLuint picture(const std::string& name, Log& log) { return fromFile("pictures", name, false, log); }
    GLuint videoFrame(const std::string& clip, int frame, VideoFrameSource* source, Log& log);
    GLuint alpha(const AlphaBitmap& bitmap);
    // The stand-in for what cannot be found: a magenta and black checker.
    GLuint standIn();
    // Applies mip limit and anisotropic filtering to every texture, now and when made.
    void setQuality(const RenderQuality& quality);

private:
    GLuint fromFile(const char* folder, const std::string& name, bool srgb, Log& log);
    GLuint upload(const Image& image, bool srgb, bool mipmaps);
    void applyFiltering(GLuint texture, bool mipmaps) const;

    std::string root_ = ".";
    std::map<std::pair<std::string, std::string>, GLuint> files_;  // (folder, name)
    struct Video {
        GLuint texture = 0;
        int frame = -1;
    };
    std::map<std::string, Video> videos_;
    struct Alpha {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::map<const AlphaBitmap*, Alpha> alphas_;
    std::map<GLuint, int> topLevel_;  // the smallest mip level of each mipmapped texture
    GLuint standIn_ = 0;
    int mipLimit_ = 0;
    int anisotropy_ = 1;
};

}  // namespace shadeon::detail
