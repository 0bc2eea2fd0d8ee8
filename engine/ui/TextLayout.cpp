/*
 * Breaks styled characters into lines, then places their glyphs in the box, with y growing
 * upwards. The first pass measures with the cache's advances, and the second sets a pen on each
 * baseline and emits a quad per visible glyph. The quads refer to places in the cache's atlas, so
 * they must be drawn before the cache is emptied. The caret ends up after the last character.
 */
#include "ui/TextLayout.h"

#include <cmath>

#include "ui/GlyphCache.h"

namespace shadeon {

namespace {

// U+00A0 is not listed, so a no-break space offers no place to wrap.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Ideographs, kana, hangul and CJK punctuation: a line may break next to them.
bool isWide(char32_t c) { return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60); }

struct Line {
    std::size_t begin = 0, end = 0;  // characters [begin, end), without the break
    float width = 0;
};

}  // namespace

TextLayoutResult layoutText(GlyphCache& cache, const std::vector<RichChar>& text, int pixelSize, const Rect& box,
                            UiTextAlign align, bool wrap) {
    TextLayoutResult out;
    const FontMetrics fm = cache.metrics(pixelSize);
    const float maxWidth = box.xMax() - box.xMin();
    auto advance = [&](std::size_t k) { return cache.glyph(text[k].codepoint, pixelSize, text[k].bold).advance; };

    std::vector<Line> lines;
    // Empty text still makes one empty line, which gives the caret a place and the second pass a
    // last line.
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (;;) {
        Line line{i, i, 0};
        float width = 0;
        bool hasBreak = false;
        std::size_t breakAt = 0;  // where the line may end: before a blank, after a wide character
        std::size_t k = i;
        for (; k < n; ++k) {
            const char32_t c = text[k].codepoint;
            if (c == U'\n') break;
            const float a = advance(k);
            // A line takes at least one character, so a box narrower than a glyph cannot loop
            // forever. Blanks may run past the edge, and a box without width turns wrapping off.
            if (wrap && maxWidth > 0 && !isSpace(c) && k > line.begin && width + a > maxWidth) break;
            if (isSpace(c)) {
                hasBreak = true;
                breakAt = k;
            } else if (isWide(c)) {
                hasBreak = true;
                breakAt = k + 1;
            }
            width += a;
        }
        std::size_t resume = n;
        const bool newline = k < n && text[k].codepoint == U'\n';
        if (k >= n || newline) {
            line.end = k;
            resume = k + (newline ? 1 : 0);
        } else {  // overflow at k
            // With 10 pixels per character and a width of 40, "ab cd" overflows at d; the line
            // ends before the blank and the next starts at c. A word with no break is cut at k.
            line.end = (isWide(text[k].codepoint) || !hasBreak) ? k : breakAt;
            resume = line.end;
            while (resume < n && isSpace(text[resume].codepoint)) ++resume;  // a wrap swallows blanks
        }
        // Trailing blanks are left out of the width used for alignment but stay in the line, so
        // the caret moves past them.
        std::size_t visibleEnd = line.end;
        while (visibleEnd > line.begin && isSpace(text[visibleEnd - 1].codepoint)) --visibleEnd;
        for (std::size_t j = line.begin; j < visibleEnd; ++j) line.width += advance(j);
        lines.push_back(line);
        if (k >= n) break;
        if (resume >= n) {
            if (newline) lines.push_back({n, n, 0});  // a final line break opens an empty line
            break;
        }
        i = resume;
    }

    out.lines = static_cast<int>(lines.size());
    const float lineHeight = std::round(fm.lineHeight);
    out.height = lineHeight * static_cast<float>(lines.size());
    for (const Line& l : lines) out.width = std::max(out.width, l.width);

    // Relies on the enum running row by row in threes: 5 is column 2, row 1, right and middle.
    const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(align) / 3;     // 0 top, 1 middle, 2 bottom
    // The top of the block, then the first baseline one ascender below it.
    float top = 0;
    const float blockLead = lineHeight - (fm.ascender - fm.descender);  // spacing shared above and below
    // From the first ascender to the last descender: two lines of 24 with ascender 16 and
    // descender -4 give 48 - 4 = 44.
    const float block = out.height - blockLead;
    if (row == 0) top = box.yMax();
    else if (row == 1) top = box.center().y + block * 0.5f;
    else top = box.yMin() + block;
    float baseline = std::round(top - fm.ascender);

    float penX = box.xMin();
    for (const Line& l : lines) {
        float x = box.xMin();
        if (column == 1) x = box.center().x - l.width * 0.5f;
        else if (column == 2) x = box.xMax() - l.width;
        // Whole-pixel pen positions keep glyph bitmaps in line with screen pixels.
        penX = std::round(x);
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const Glyph& g = cache.glyph(text[k].codepoint, pixelSize, text[k].bold);
            if (g.size.x > 0 && g.size.y > 0)
                out.glyphs.push_back({{penX + g.offset.x, baseline + g.offset.y, g.size.x, g.size.y}, g.atlas, text[k].color});
            penX += std::round(g.advance);
        }
        // The last baseline is kept for the caret below.
        if (&l != &lines.back()) baseline -= lineHeight;
    }
    const float caretWidth = std::max(1.0f, std::round(pixelSize / 16.0f));
    out.caret = {penX, baseline + fm.descender, caretWidth, fm.ascender - fm.descender};
    return out;
}

}  // namespace shadeon
