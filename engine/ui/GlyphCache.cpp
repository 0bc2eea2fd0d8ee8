/*
 * Turns characters into coverage bitmaps packed in one growing atlas, and remembers where each was
 * put. A request missing from the map goes to rasterise, or to standIn when no font is open or
 * FreeType fails; both end in place, which finds room with allocate and copies with blit. Changes
 * to the pixels raise the atlas version, by which a texture owner sees that it must upload again.
 * When the atlas can grow no more, new glyphs stay blank until beginFrame empties it.
 */
#include "ui/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace shadeon {

namespace {

constexpr int kPadding = 1;  // blank pixels around each glyph, so sampling never bleeds

// Packs the code point from bit 32, the size from bit 1 and bold in bit 0: size 16 in bold gives a
// low word of 33. The size must be clamped first, as a negative one would spill into the code
// point.
std::uint64_t keyOf(char32_t cp, int px, bool bold) {
    return (static_cast<std::uint64_t>(cp) << 32) | (static_cast<std::uint64_t>(px) << 1) | (bold ? 1u : 0u);
}

}  // namespace

struct GlyphCache::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int facePixelSize = 0;
    AlphaBitmap atlas;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // Shelf packing: the current row's lower edge, its height so far and the next free x.
    int shelfY = 0, shelfHeight = 0, shelfX = 0;
    bool full = false;
    // Shared answer for misses while the atlas is full; the next such miss overwrites it.
    Glyph blank;

    Impl() {
        atlas.width = kAtlasWidth;
        atlas.height = 256;
        atlas.pixels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0);
        atlas.version = 1;
    }
    ~Impl() {
        // The face goes first, since closing the library also destroys the faces it still owns.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Forgets the glyphs but keeps the atlas at the height it has reached. References handed out
    // by glyph become invalid here.
    void reset() {
        glyphs.clear();
        std::fill(atlas.pixels.begin(), atlas.pixels.end(), 0);
        shelfY = shelfHeight = shelfX = 0;
        full = false;
        ++atlas.version;
    }

    // A face holds one size at a time, so the last one set is remembered and FreeType is called
    // when it changes. False means no usable font at this size.
    bool setSize(int px) {
        if (!face) return false;
        if (facePixelSize != px) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
            facePixelSize = px;
        }
        return true;
    }

    // Finds room for a w x h bitmap; false when the atlas is at its largest and full.
    bool allocate(int w, int h, int& x, int& y) {
        const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
        // Does not set full: emptying the atlas would not make room for a glyph wider than it.
        if (pw > atlas.width) return false;
        if (shelfX + pw > atlas.width) {
            // Closes the row at the height of its tallest glyph and starts the next one above it.
            shelfY += shelfHeight;
            shelfX = shelfHeight = 0;
        }
        while (shelfY + ph > atlas.height) {
            if (atlas.height >= kMaxAtlasHeight) {
                full = true;
                return false;
            }
            atlas.height *= 2;  // rows are kept bottom-up, so the new rows go on top
            // The width is fixed, so old pixels keep their index and the rectangles of earlier
            // glyphs stay right. The version is raised by the blit that follows.
            atlas.pixels.resize(static_cast<std::size_t>(atlas.width * atlas.height), 0);
        }
        x = shelfX + kPadding;
        y = shelfY + kPadding;
        shelfX += pw;
        shelfHeight = std::max(shelfHeight, ph);
        return true;
    }

    // Copies a top-down bitmap (`pitch` bytes per row) into the bottom-up atlas at (x, y).
    void blit(const unsigned char* src, int w, int h, int pitch, int x, int y) {
        for (int row = 0; row < h; ++row) {
            const unsigned char* line = src + static_cast<std::ptrdiff_t>(row) * pitch;
            // Flips the rows: with y = 10 and h = 3, source row 0 lands on atlas row 12 and row 2
            // on row 10.
            std::uint8_t* dst = &atlas.pixels[static_cast<std::size_t>((y + h - 1 - row) * atlas.width + x)];
            std::copy(line, line + w, dst);
        }
        ++atlas.version;
    }

    Glyph place(const unsigned char* src, int w, int h, int pitch, Vec2 offset, float advance) {
        Glyph g;
        g.advance = advance;
        // Blanks take no atlas room. They, and glyphs that find no room, keep their advance, so
        // the text after them stays in position.
        if (w <= 0 || h <= 0) return g;
        int x = 0, y = 0;
        if (!allocate(w, h, x, y)) return g;
        blit(src, w, h, pitch, x, y);
        g.offset = offset;
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.atlas = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        return g;
    }

    Glyph rasterise(char32_t cp, int px, bool bold) {
        if (!setSize(px)) return standIn(cp, px, bold);
        // A character the face lacks gets the box, not the face's (often empty) missing glyph.
        if (cp > U' ' && FT_Get_Char_Index(face, cp) == 0) return standIn(cp, px, bold);
        // Embedded bitmaps are refused so that the slot holds an outline, which emboldening needs.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return standIn(cp, px, bold);
        FT_GlyphSlot slot = face->glyph;
        float extra = 0;
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // In 1/64 pixel, at least half a pixel: size 48 gives 128, or 2 pixels, while size 10
            // gives 26 and is raised to 32. Emboldening must come before rendering and leaves the
            // advance alone, hence extra.
            const FT_Pos strength = std::max<FT_Pos>(32, static_cast<FT_Pos>(px * 64 / 24));
            FT_Outline_Embolden(&slot->outline, strength);
            extra = static_cast<float>(strength) / 64.0f;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return standIn(cp, px, bold);
        const FT_Bitmap& bm = slot->bitmap;
        const float advance = static_cast<float>(slot->advance.x) / 64.0f + extra;
        // FreeType measures from the baseline up to the top row; less the row count this is the
        // lower edge. A top of 9 with 12 rows gives -3, a descender.
        const Vec2 offset{static_cast<float>(slot->bitmap_left),
                          static_cast<float>(slot->bitmap_top) - static_cast<float>(bm.rows)};
        return place(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, offset, advance);
    }

    // A hollow box for every visible character: what is drawn without a font.
    Glyph standIn(char32_t cp, int px, bool bold) {
        const bool wide = cp >= 0x2E80;
        const float advance = std::round(px * (wide ? 1.0f : 0.6f));
        if (cp == U' ' || cp == U'\t' || cp == 0x3000) return place(nullptr, 0, 0, 0, {}, advance);
        // At size 20 a narrow character advances 12 and gets a box 10 wide and 14 high, with a 1
        // pixel line, or 2 in bold.
        const int w = std::max(3, static_cast<int>(advance) - std::max(2, px / 8));
        const int h = std::max(4, static_cast<int>(std::round(px * 0.7f)));
        const int line = std::max(1, px / (bold ? 10 : 16));
        std::vector<unsigned char> box(static_cast<std::size_t>(w * h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < line || y < line || x >= w - line || y >= h - line) box[static_cast<std::size_t>(y * w + x)] = 255;
        return place(box.data(), w, h, w, {std::max(1.0f, px / 16.0f), 0}, advance);
    }
};

GlyphCache::GlyphCache() : impl_(std::make_unique<Impl>()) {}
GlyphCache::~GlyphCache() = default;

// The old font and its glyphs go before the new file is tried, so a failure leaves the cache
// drawing boxes. The library is started once and kept for later fonts.
bool GlyphCache::openFont(const std::string& path, std::string* error) {
    Impl& m = *impl_;
    if (m.face) {
        FT_Done_Face(m.face);
        m.face = nullptr;
        m.facePixelSize = 0;
    }
    m.reset();
    if (!m.library && FT_Init_FreeType(&m.library) != 0) {
        m.library = nullptr;
        if (error) *error = "the font library could not start";
        return false;
    }
    const FT_Error e = FT_New_Face(m.library, path.c_str(), 0, &m.face);
    if (e != 0) {
        m.face = nullptr;
        if (error) *error = e == FT_Err_Cannot_Open_Resource ? "cannot open the file" : "not a font file FreeType reads";
        return false;
    }
    if (!(m.face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        FT_Done_Face(m.face);
        m.face = nullptr;
        if (error) *error = "not a scalable font";
        return false;
    }
    return true;
}

const Glyph& GlyphCache::glyph(char32_t codepoint, int pixelSize, bool bold) {
    Impl& m = *impl_;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::uint64_t key = keyOf(codepoint, pixelSize, bold);
    // References stay good while the map grows, as an unordered_map does not move its elements on
    // insertion.
    if (auto it = m.glyphs.find(key); it != m.glyphs.end()) return it->second;
    // Glyphs already in the atlas are still served above. A miss is not stored, so it is tried
    // again after the reset.
    if (m.full) {
        m.blank = Glyph{};
        m.blank.advance = std::round(pixelSize * 0.6f);
        return m.blank;
    }
    return m.glyphs.emplace(key, m.face ? m.rasterise(codepoint, pixelSize, bold) : m.standIn(codepoint, pixelSize, bold))
        .first->second;
}

FontMetrics GlyphCache::metrics(int pixelSize) {
    Impl& m = *impl_;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Without a usable font the line is estimated: size 20 gives 16 up, 4 down and 24 between
    // baselines.
    if (!m.setSize(pixelSize)) {
        const float px = static_cast<float>(pixelSize);
        return {std::round(px * 0.8f), -std::round(px * 0.2f), std::round(px * 1.2f)};
    }
    const FT_Size_Metrics& sm = m.face->size->metrics;
    return {static_cast<float>(sm.ascender) / 64.0f, static_cast<float>(sm.descender) / 64.0f,
            static_cast<float>(sm.height) / 64.0f};
}

const AlphaBitmap& GlyphCache::atlas() const { return impl_->atlas; }

void GlyphCache::beginFrame() {
    // Quads already queued point at the old atlas places, so this must not run between layout and
    // drawing.
    if (impl_->full) impl_->reset();
}

}  // namespace shadeon
