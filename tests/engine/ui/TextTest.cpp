// Rich-text tags, line breaking and alignment, and glyphs from the font (or the boxes drawn
// without one).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "UiTestSupport.h"
#include "ui/GlyphCache.h"
#include "ui/RichText.h"
#include "ui/TextLayout.h"
#include "ui/UiSystem.h"

namespace shadeon::test {
namespace {

std::string plain(const std::vector<RichChar>& chars) {
    std::string s;
    for (const RichChar& c : chars) s += c.codepoint < 0x80 ? static_cast<char>(c.codepoint) : '?';
    return s;
}

TEST(RichTextTest, TagsColourAndEmboldenTheirCharacters) {
    const Color white = Color::white();
    const Color red = Color::red();
    struct Case {
        const char* text;
        const char* shown;
        Color last;   // the colour of the last character
        bool lastBold;
    } cases[] = {
        {"plain", "plain", white, false},
        {"<color=red>on</color>", "on", red, false},
        {"a<color=#00FF00>g<color=#0000FF80>b</color>", "agb", {0, 0, 1, 128.0f / 255}, false},
        {"<b>bo</b>ld", "bold", white, false},
        {"<color=red><b>x</b></color>", "x", red, true},
        {"<color=nosuch>x", "<color=nosuch>x", white, false},   // unknown colour: shown as written
        {"<col", "<col", white, false},                         // a half-typed tag
        {"</b></color>x", "</b></color>x", white, false},       // closing what was never opened
        {"<i>tilt</i>", "tilt", white, false},
        {"1 < 2 > 0", "1 < 2 > 0", white, false},
    };
    for (const Case& c : cases) {
        const std::vector<RichChar> out = parseRichText(c.text, white);
        EXPECT_EQ(plain(out), c.shown) << c.text;
        ASSERT_FALSE(out.empty()) << c.text;
        EXPECT_EQ(out.back().color, c.last) << c.text;
        EXPECT_EQ(out.back().bold, c.lastBold) << c.text;
    }
    // A tag's colour keeps the element's alpha, so a text fade still fades coloured words.
    EXPECT_EQ(parseRichText("<color=red>r</color>", {1, 1, 1, 0.25f})[0].color, (Color{1, 0, 0, 0.25f}));
}

TEST(RichTextTest, Utf8DecodesChineseAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("当前IP："), (std::vector<char32_t>{0x5F53, 0x524D, U'I', U'P', 0xFF1A}));
    EXPECT_EQ(decodeUtf8("a\xFF" "b"), (std::vector<char32_t>{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(decodeUtf8("\xE5\xBD"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::vector<char32_t>{0xFFFD}));          // overlong
}

// Without a font the glyph boxes have fixed advances (0.6 em, 1 em for CJK), so line breaking
// can be checked to the pixel: at 20 px a Latin character advances 12 px.
class TextLayoutTest : public ::testing::Test {
protected:
    std::vector<std::string> lines(const std::string& text, float width, bool wrap = true) {
        const std::vector<RichChar> chars = parseRichText(text, Color::white());
        const TextLayoutResult r = layoutText(boxes, chars, 20, {0, 0, width, 400}, UiTextAlign::TopLeft, wrap);
        // Read the lines back from the glyphs' rows.
        std::vector<std::string> out;
        float row = 1e9f;
        std::size_t k = 0;
        for (const RichChar& c : chars) {
            if (c.codepoint == U' ' || c.codepoint == U'\n') continue;
            const PlacedGlyph& g = r.glyphs[k++];
            if (g.rect.y < row - 1) {
                out.emplace_back();
                row = g.rect.y;
            }
            out.back() += c.codepoint < 0x80 ? static_cast<char>(c.codepoint) : '#';
        }
        EXPECT_EQ(k, r.glyphs.size());
        return out;
    }
    GlyphCache boxes;
};

TEST_F(TextLayoutTest, LinesBreakAtSpacesAndBetweenChineseCharacters) {
    using L = std::vector<std::string>;
    struct Case {
        const char* text;
        float width;
        L want;
    } cases[] = {
        {"open the door", 200, L{"openthedoor"}},          // 13 x 12 = 156 px fits
        {"open the door", 100, L{"openthe", "door"}},      // "open the" is 96 px
        {"open the door", 50, L{"open", "the", "door"}},
        {"doorway", 50, L{"door", "way"}},                  // a word wider than the line is cut
        {"a\nb", 200, L{"a", "b"}},
        {"当前当前", 45, L{"##", "##"}},                    // 20 px each, no spaces needed
        {"key 当前", 70, L{"key#", "#"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.want) << c.text << " in " << c.width;
    EXPECT_EQ(lines("open the door", 50, false), (L{"openthedoor"}));  // no wrapping: one line
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const std::vector<RichChar> chars = parseRichText("ab", Color::white());  // 24 px wide
    const Rect box{100, 100, 200, 100};
    const FontMetrics m = boxes.metrics(20);
    struct Case {
        UiTextAlign align;
        float left;     // where the first pen position lands
        float baseline; // the line's baseline
    } cases[] = {
        {UiTextAlign::TopLeft, 100, 200 - m.ascender},
        {UiTextAlign::Center, 188, std::round(150 + (m.ascender - m.descender) / 2 - m.ascender)},
        {UiTextAlign::BottomRight, 276, 100 - m.descender},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = layoutText(boxes, chars, 20, box, c.align, true);
        ASSERT_EQ(r.glyphs.size(), 2u);
        const Glyph& a = boxes.glyph(U'a', 20, false);
        EXPECT_FLOAT_EQ(r.glyphs[0].rect.x - a.offset.x, c.left) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(r.glyphs[0].rect.y - a.offset.y, c.baseline) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(r.caret.x, c.left + 24) << static_cast<int>(c.align);  // the caret follows the text
    }
}

TEST(GlyphCacheTest, TheFontRastersLatinChineseAndBoldGlyphs) {
    GlyphCache cache;
    std::string why;
    ASSERT_TRUE(cache.openFont(UiSystem::defaultFontPath(), &why)) << why;
    auto coverage = [&](const Glyph& g) {
        const AlphaBitmap& atlas = cache.atlas();
        long sum = 0;
        for (int y = 0; y < static_cast<int>(g.size.y); ++y)
            for (int x = 0; x < static_cast<int>(g.size.x); ++x)
                sum += atlas.pixels[static_cast<std::size_t>((static_cast<int>(g.atlas.y) + y) * atlas.width +
                                                             static_cast<int>(g.atlas.x) + x)];
        return sum;
    };
    const Glyph a = cache.glyph(U'A', 40, false);
    const Glyph zhong = cache.glyph(0x4E2D, 40, false);  // 中
    const Glyph boldA = cache.glyph(U'A', 40, true);
    EXPECT_GT(a.size.y, 20);
    EXPECT_GT(coverage(a), 255 * 100);
    EXPECT_GT(zhong.advance, a.advance);  // ideographs are a full em
    EXPECT_GT(coverage(zhong), 255 * 100);
    EXPECT_GT(coverage(boldA), coverage(a) * 11 / 10);
    EXPECT_FLOAT_EQ(cache.glyph(U' ', 40, false).size.x, 0);
    // The atlas's bottom row comes first: the top of "T" is its upper rows.
    const Glyph t = cache.glyph(U'T', 40, false);
    const AlphaBitmap& atlas = cache.atlas();
    auto row = [&](int y) {
        long sum = 0;
        for (int x = 0; x < static_cast<int>(t.size.x); ++x)
            sum += atlas.pixels[static_cast<std::size_t>((static_cast<int>(t.atlas.y) + y) * atlas.width + static_cast<int>(t.atlas.x) + x)];
        return sum;
    };
    EXPECT_GT(row(static_cast<int>(t.size.y) - 1), row(0) * 3);
}

TEST(GlyphCacheTest, AFullAtlasGrowsThenStartsAgainAtTheNextFrame) {
    GlyphCache cache;  // boxes: the same work without a font
    const std::uint64_t before = cache.atlas().version;
    for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c) cache.glyph(c, 120, false);
    EXPECT_EQ(cache.atlas().height, GlyphCache::kMaxAtlasHeight);
    EXPECT_GT(cache.atlas().version, before);
    EXPECT_FLOAT_EQ(cache.glyph(0x5000, 120, false).size.x, 0);  // no room left this frame
    cache.beginFrame();
    EXPECT_GT(cache.glyph(0x5000, 120, false).size.x, 0);
}

// A missing font file is one clear error, and every character is still drawn as a box.
TEST_F(UiFixture, MissingFontIsAnErrorAndTextsAreDrawnAsBoxes) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "Title", "components": [{"type": "UiText", "fields": {"text": "<b>SHADEON</b> 当前"}}]}]}]})");
    UiSystem ui(world, "/nonexistent/fonts/ui.ttf");
    const ScreenDrawList& list = ui.paint();
    ui.paint();
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "UI font '/nonexistent/fonts/ui.ttf': cannot open the file; texts are drawn as boxes"}));
    ASSERT_EQ(list.quads.size(), 9u);  // 7 letters and 2 ideographs; the blank draws nothing
    ASSERT_EQ(list.textures.size(), 1u);
    EXPECT_EQ(list.textures[0].kind, ScreenTexture::Kind::Alpha);
    const AlphaBitmap& atlas = *list.textures[0].alpha;
    EXPECT_GT(std::accumulate(atlas.pixels.begin(), atlas.pixels.end(), 0L), 0);
}

TEST_F(UiFixture, AFileThatIsNoFontIsNamedToo) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "Title", "components": [{"type": "UiText", "fields": {"text": "x"}}]}]}]})");
    UiSystem ui(world, std::string(SHADEON_SOURCE_DIR) + "/README.md");
    EXPECT_EQ(ui.paint().quads.size(), 1u);
    EXPECT_EQ(errors(), (std::vector<std::string>{"UI font '" + std::string(SHADEON_SOURCE_DIR) +
                                                  "/README.md': not a font file FreeType reads; texts are drawn as boxes"}));
}

}  // namespace
}  // namespace shadeon::test
