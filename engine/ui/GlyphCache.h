#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "math/Rect.h"
#include "math/Vec2.h"
#include "render/ScreenDrawList.h"

namespace shadeon {

// A rasterised glyph, placed relative to the pen on the baseline.
struct Glyph {
    Vec2 offset;        // [Unit: px] lower-left corner of the bitmap from the pen
    Vec2 size;          // [Unit: px] bitmap size; zero for blanks (spaces)
    Rect atlas;         // [Unit: px] where the bitmap is in the atlas
    float advance = 0;  // [Unit: px] pen motion to the next glyph
};

// Line metrics of the font at one pixel size.
struct FontMetrics {
    float ascender = 0;   // [Unit: px] baseline to the top of the tallest glyphs
    float descender = 0;  // [Unit: px] baseline to the bottom, negative
    float lineHeight = 0; // [Unit: px] baseline to baseline
};

// Glyphs of one font rasterised (FreeType) on demand into a single coverage atlas that the
// screen draw list shows. Bold glyphs are emboldened outlines of the same face.
//
// Without a font (none opened, or the file failed to open) every character is drawn as a
// hollow box of about its size, so a missing font is visible but never fatal.
class GlyphCache {
public:
    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Opens the font file (face 0 of a collection). Returns false, with the reason in `error`,
    // when it cannot be read; the cache then draws boxes.
    bool openFont(const std::string& path, std::string* error);

    // The glyph of `codepoint` at `pixelSize` (clamped to 1..512). The reference stays valid
    // until the next beginFrame. A glyph that no longer fits in a full atlas has size zero.
    const Glyph& glyph(char32_t codepoint, int pixelSize, bool bold);
    FontMetrics metrics(int pixelSize);

    // The atlas; its height grows as glyphs are added, its version with every change.
    const AlphaBitmap& atlas() const;
    // Empties a full atlas, so the glyphs of a frame fit again; call between frames.
    void beginFrame();

    static constexpr int kAtlasWidth = 1024;
    static constexpr int kMaxAtlasHeight = 4096;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shadeon
