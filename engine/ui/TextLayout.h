#pragma once
#include <vector>

#include "math/Color.h"
#include "math/Rect.h"
#include "ui/RichText.h"
#include "ui/UiText.h"

namespace shadeon {

class GlyphCache;

struct PlacedGlyph {
    Rect rect;   // [Unit: px] on the screen
    Rect atlas;  // [Unit: px] in the glyph atlas
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no blanks), in text order
    int lines = 0;
    float width = 0;   // [Unit: px] the widest line
    float height = 0;  // [Unit: px] lines x line height
    Rect caret;        // [Unit: px] a bar after the last character, one line high
};

// Breaks `text` into lines that fit `box` (with `wrap`: at spaces, and before or after CJK
// characters; a word wider than the box is cut where it overflows) and places the lines by
// `align`. Pen positions are whole pixels, so glyphs stay crisp. Lines taller than the box
// overflow it evenly around the alignment edge rather than being dropped.
TextLayoutResult layoutText(GlyphCache& glyphs, const std::vector<RichChar>& text, int pixelSize, const Rect& box,
                            UiTextAlign align, bool wrap);

}  // namespace shadeon
