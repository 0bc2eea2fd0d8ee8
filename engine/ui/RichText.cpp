/*
 * Decodes UTF-8 and turns simple markup into a flat list of characters, each with its colour and
 * weight. parseRichText walks the text once: a recognised tag changes the current style and is
 * skipped, and everything else goes through nextCodepoint, which decodeUtf8 also uses. Malformed
 * input does not stop either of them, since each step moves forward by at least one byte.
 */
#include "ui/RichText.h"

#include <array>
#include <optional>

namespace shadeon {

namespace {

// Reads one code point at `i`, moving `i` past it.
char32_t nextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte gives the count of following bytes and the top bits. E2 82 AC starts with
        // 2, becomes 0x82, then 0x20AC.
        extra = 1, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Skips just the lead byte, so the byte that broke the sequence is read afresh and a
            // valid character there is not lost.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value allowed for each count of following bytes. C0 AF decodes to 0x2F, below 0x80,
    // so this overlong form reads as one U+FFFD for both bytes. Surrogates and values past
    // 0x10FFFF are refused the same way.
    static constexpr std::array<char32_t, 4> kMin{0, 0x80, 0x800, 0x10000};
    i += static_cast<std::size_t>(extra) + 1;
    if (cp < kMin[static_cast<std::size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> parseColor(std::string_view v) {
    // Strips one pair of matching quotes; the length test keeps a lone quote from matching itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        std::array<float, 4> ch{0, 0, 0, 1};
        // Each step reads two digits into channel k / 2: in #FF8000, k = 2 reads 80, so green is
        // 128 / 255. With six digits alpha stays 1.
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            const int hi = hexDigit(v[k + 1]), lo = k + 2 < v.size() ? hexDigit(v[k + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 14> kNames{{{"red", {1, 0, 0, 1}},
                                                   {"green", {0, 0.5f, 0, 1}},
                                                   {"lime", {0, 1, 0, 1}},
                                                   {"blue", {0, 0, 1, 1}},
                                                   {"white", {1, 1, 1, 1}},
                                                   {"black", {0, 0, 0, 1}},
                                                   {"yellow", {1, 0.92f, 0.016f, 1}},
                                                   {"cyan", {0, 1, 1, 1}},
                                                   {"magenta", {1, 0, 1, 1}},
                                                   {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                   {"gray", {0.5f, 0.5f, 0.5f, 1}},
                                                   {"orange", {1, 0.65f, 0, 1}},
                                                   {"purple", {0.5f, 0, 0.5f, 1}},
                                                   {"brown", {0.65f, 0.16f, 0.16f, 1}}}};
    // Names must match exactly, in lower case.
    for (const Named& n : kNames)
        if (n.name == v) return n.color;
    return std::nullopt;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // The byte count is enough, as a character takes at least one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(nextCodepoint(text, i));
    return out;
}

std::vector<RichChar> parseRichText(std::string_view text, Color base) {
    std::vector<RichChar> out;
    out.reserve(text.size());
    // The stack of open colours. The base colour at the bottom is not popped, so back() has a
    // value throughout.
    std::vector<Color> colors{base};
    // Counts rather than flags, so nested tags close one by one: in <b><b>x</b>y</b> the y is
    // still bold. Italic is counted just to tell a matching </i> from a stray one.
    int bold = 0, italic = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i + 1);
            if (end != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, end - i - 1);
                bool taken = true;
                if (tag == "b") {
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    --bold;
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i" && italic > 0) {
                    --italic;
                } else if (tag == "/color" && colors.size() > 1) {
                    colors.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    const std::optional<Color> c = parseColor(tag.substr(6));
                    // The tag's colour keeps the text's own alpha, as fades act on the element.
                    if (c) colors.push_back({c->r, c->g, c->b, c->a * base.a});
                    // An unknown colour opens nothing, so its </color> is also shown as written
                    // unless an outer colour is open, which it then closes.
                    taken = c.has_value();
                } else {
                    taken = false;
                }
                if (taken) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // For a refused tag this emits the '<' alone and scanning goes on right after it. In "1 <
        // 2 <b>x" the first '<' is shown and the <b> still works.
        const char32_t cp = nextCodepoint(text, i);
        out.push_back({cp, colors.back(), bold > 0});
    }
    return out;
}

}  // namespace shadeon
