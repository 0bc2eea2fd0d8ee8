#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "math/Color.h"
#include "math/Rect.h"

namespace shadeon {

// Screen-space drawing handed from the UI layout to the renderer: textured, tinted quads in
// pixels, drawn after every camera in list order (back to front). The layout fills it each
// frame; the renderer only reads it. Joined by this plain struct, neither side knows the other.

// A single-channel coverage bitmap, such as a page of glyphs. Owned by whoever fills the list
// and alive at least until the list is drawn; `version` grows whenever the pixels change, so a
// backend re-uploads lazily.
struct AlphaBitmap {
    int width = 0;   // [Unit: px]
    int height = 0;  // [Unit: px]
    std::vector<std::uint8_t> pixels;  // width * height coverage values, row 0 at the bottom
    std::uint64_t version = 0;
};

// What a quad samples.
struct ScreenTexture {
    enum class Kind : std::uint8_t {
        Picture,  // an image by name (the picture names of scene data), or a video clip's frame
        Alpha,    // a coverage bitmap: the quad's colour with the bitmap as alpha (text)
    };
    Kind kind = Kind::Picture;
    std::string picture;                 // Picture: the name
    int frame = -1;                      // Picture: video frame index, -1 for a still picture
    const AlphaBitmap* alpha = nullptr;  // Alpha: the bitmap
};

struct ScreenQuad {
    Rect rect;                  // [Unit: px] screen pixels, origin bottom-left, y up
    Rect uv{0, 0, 1, 1};        // texture coordinates (x, y, width, height), v = 0 at the bottom row
    Color color = Color::white();  // multiplies the texture; alpha blends over what is below
    int texture = -1;           // index into ScreenDrawList::textures; -1 draws flat colour
    Rect clip;                  // [Unit: px] scissor rectangle; width <= 0 means no clipping
};

struct ScreenDrawList {
    int width = 0;   // [Unit: px] the screen the rectangles are measured on
    int height = 0;  // [Unit: px]
    std::vector<ScreenTexture> textures;
    std::vector<ScreenQuad> quads;  // in drawing order

    int addTexture(ScreenTexture texture) {
        textures.push_back(std::move(texture));
        return static_cast<int>(textures.size()) - 1;
    }
    void clear() {
        textures.clear();
        quads.clear();
    }
};

}  // namespace shadeon
