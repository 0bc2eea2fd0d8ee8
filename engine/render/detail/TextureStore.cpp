/*
 * Makes GL textures from image files, video frames and coverage bitmaps, and keeps their handles
 * in maps so that later calls reuse them. File and frame pixels pass through upload, which flips
 * the rows and then calls applyFiltering; coverage bitmaps go to GL directly. One checker texture
 * can stand in many map entries at once, so code that deletes a handle first compares it with
 * standIn_. The GL calls, those of the destructor included, need a current context and change what
 * is bound to GL_TEXTURE_2D.
 */
#include "render/detail/TextureStore.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/Log.h"
#include "render/ImageFile.h"
#include "render/VideoFrameSource.h"

namespace shadeon::detail {

namespace {

// Names come from scene data: plain file names only, never a way out of the asset folder.
bool safeName(const std::string& name) {
    // The leading-dot test refuses ".." and hidden files alike.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.front() != '.';
}

Image checker() {
    Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = image.at(x, y);
            // Squares are two pixels wide: (2, 0) gives 1 + 0, odd, so black; (2, 2) gives 1 + 1,
            // even, so magenta.
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

}  // namespace

TextureStore::~TextureStore() {
    for (auto& [key, t] : files_)
        if (t != standIn_) glDeleteTextures(1, &t);
    for (auto& [key, v] : videos_)
        if (v.texture != standIn_) glDeleteTextures(1, &v.texture);
    for (auto& [key, a] : alphas_) glDeleteTextures(1, &a.texture);
    // The shared checker goes last and once; the loops above skip the entries that hold it.
    if (standIn_) glDeleteTextures(1, &standIn_);
}

// The root counts when a name is first loaded; files_ has no root in its key, so names already
// loaded keep their texture.
void TextureStore::setContentRoot(const std::string& root) { root_ = root.empty() ? "." : root; }

// Leaves the texture bound. Pass mipmaps as true only for a texture that has its mip chain: a
// mipmap filter on a single level makes the texture incomplete.
void TextureStore::applyFiltering(GLuint texture, bool mipmaps) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The base level may not pass the last mip: a 4x4 texture has levels 0 to 2, so a limit of 4
    // becomes 2.
    const auto top = topLevel_.find(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL,
                    mipmaps && top != topLevel_.end() ? std::min(mipLimit_, top->second) : 0);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::clamp(static_cast<GLfloat>(anisotropy_), 1.0f, most));
    }
}

GLuint TextureStore::upload(const Image& image, bool srgb, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Image rows run from the top; texture coordinates put v = 0 at the bottom row.
    std::vector<std::uint8_t> rows(image.rgba.size());
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(rows.data() + y * stride, image.at(0, image.height - 1 - y), stride);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rows.data());
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Counts the halvings down to one pixel: 300x200 takes 8 (300, 150, 75, 37, 18, 9, 4, 2,
        // 1). It must be stored before applyFiltering looks it up below.
        int levels = 0;
        for (int size = std::max(image.width, image.height); size > 1; size /= 2) ++levels;
        topLevel_[t] = levels;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    applyFiltering(t, mipmaps);
    return t;
}

GLuint TextureStore::standIn() {
    if (!standIn_) {
        standIn_ = upload(checker(), false, false);
        // upload has set linear filters; nearest ones keep the squares sharp when enlarged.
        glBindTexture(GL_TEXTURE_2D, standIn_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return standIn_;
}

// The folder is part of the key because the same name under textures and pictures gives two
// uploads, one sRGB and one not.
GLuint TextureStore::fromFile(const char* folder, const std::string& name, bool srgb, Log& log) {
    const auto key = std::make_pair(std::string(folder), name);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    const char* kind = srgb ? "texture" : "picture";
    GLuint t = 0;
    if (!safeName(name)) {
        log.error(std::string(kind) + " '" + name + "': not a plain file name; drawing a magenta checker instead");
    } else {
        const std::string base = root_ + "/assets/" + folder + "/" + name;
        std::string file;
        // With an error code the check does not throw; a path that cannot be examined counts as
        // absent. The first extension found wins, so .png comes before .jpg.
        std::error_code ec;
        for (const char* ext : {".png", ".jpg", ".jpeg"})
            if (std::filesystem::is_regular_file(base + ext, ec)) {
                file = base + ext;
                break;
            }
        Image image;
        std::string error;
        if (file.empty())
            log.error(std::string(kind) + " '" + name + "': no file assets/" + folder + "/" + name +
                      ".png or .jpg; drawing a magenta checker instead");
        else if (!readImageFile(file, image, error))
            log.error(std::string(kind) + " '" + name + "': " + error + "; drawing a magenta checker instead");
        else
            t = upload(image, srgb, true);
    }
    if (!t) t = standIn();
    // Failures are stored too, so a bad name costs one log line and one disk search.
    files_[key] = t;
    return t;
}

// Holds one texture per clip. Asking for another frame deletes the previous texture, so a handle
// must be used before the clip's next frame is requested.
GLuint TextureStore::videoFrame(const std::string& clip, int frame, VideoFrameSource* source, Log& log) {
    Video& v = videos_[clip];
    if (v.texture && v.frame == frame) return v.texture;
    Image image;
    if (!source || !source->videoFrame(clip, frame, image) || image.empty()) {
        // Frame -2 marks a failure already logged. The source is still asked again on later calls,
        // and a success resets the mark, so a new failure is logged anew.
        if (v.frame != -2) log.error("video '" + clip + "': no frame " + std::to_string(frame) + "; drawing a magenta checker instead");
        if (v.texture && v.texture != standIn_) glDeleteTextures(1, &v.texture);
        v.texture = standIn();
        v.frame = -2;  // logged; the stand-in stays until a frame arrives
        return v.texture;
    }
    if (v.texture && v.texture != standIn_) glDeleteTextures(1, &v.texture);
    v.texture = upload(image, false, false);
    v.frame = frame;
    return v.texture;
}

// Entries are found by the bitmap's address, and changed pixels are noticed through version or
// size. The handle stays the same across uploads, even when the bitmap grows.
GLuint TextureStore::alpha(const AlphaBitmap& bitmap) {
    Alpha& a = alphas_[&bitmap];
    if (a.texture && a.version == bitmap.version && a.width == bitmap.width && a.height == bitmap.height) return a.texture;
    if (!a.texture) glGenTextures(1, &a.texture);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    // Rows are packed with one byte per pixel; under GL's default alignment of 4, a row of 5
    // pixels would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An empty bitmap, or one with fewer pixels than its size claims, becomes a single zero texel,
    // so GL does not read past the buffer.
    const bool whole = bitmap.width > 0 && bitmap.height > 0 &&
                       bitmap.pixels.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height;
    const std::uint8_t none = 0;
    // Row 0 of the bitmap is its bottom row, as in GL.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, whole ? bitmap.width : 1, whole ? bitmap.height : 1, 0, GL_RED,
                 GL_UNSIGNED_BYTE, whole ? bitmap.pixels.data() : &none);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    a.version = bitmap.version;
    a.width = bitmap.width;
    a.height = bitmap.height;
    return a.texture;
}

void TextureStore::setQuality(const RenderQuality& q) {
    const int mip = std::clamp(q.mipLimit, 0, 4), aniso = std::clamp(q.anisotropy, 1, 16);
    if (mip == mipLimit_ && aniso == anisotropy_) return;
    mipLimit_ = mip;
    anisotropy_ = aniso;
    // The checker is skipped because it has no mipmaps. Video frames pick up the new anisotropy at
    // their next upload.
    for (auto& [key, t] : files_)
        if (t != standIn_) applyFiltering(t, true);
}

}  // namespace shadeon::detail
