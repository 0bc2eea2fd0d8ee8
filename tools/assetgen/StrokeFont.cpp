/*
 * Draws text as stroked polylines. Each character is looked up as a string of grid points, which
 * drawText scales by a sixth of the cap height and joins with distance-field segments filled into
 * the image. textWidth repeats the same advance arithmetic without drawing, so a change to the
 * letter pitch has to be made in both. Nothing is kept between calls: the wobble generator
 * restarts from the style's seed each time.
 */
#include "StrokeFont.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Rng.h"

namespace assetgen {

namespace {

// Polylines as digit pairs "xy" (x 0..4 right, y 0..6 down), separated by '|'.
const char* glyph(char c) {
    // The cast matters because toupper is undefined for negative char values. A character with no
    // case, a space included, yields an empty string: nothing is drawn, but the pen still
    // advances.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'A': return "06 02 20 42 46|04 44";
        case 'B': return "00 30 41 42 33 03|33 44 45 36 06 00";
        case 'C': return "41 30 10 01 05 16 36 45";
        case 'D': return "00 20 42 44 26 06 00";
        case 'E': return "40 00 06 46|03 33";
        case 'F': return "40 00 06|03 33";
        case 'G': return "41 30 10 01 05 16 36 45 43 23";
        case 'H': return "00 06|40 46|03 43";
        case 'I': return "10 30|20 26|16 36";
        case 'J': return "40 45 36 16 05";
        case 'K': return "00 06|40 03|22 46";
        case 'L': return "00 06 46";
        case 'M': return "06 00 23 40 46";
        case 'N': return "06 00 46 40";
        case 'O': return "10 30 41 45 36 16 05 01 10";
        case 'P': return "06 00 30 41 42 33 03";
        case 'Q': return "10 30 41 45 36 16 05 01 10|24 46";
        case 'R': return "06 00 30 41 42 33 03|23 46";
        case 'S': return "41 30 10 01 02 13 33 44 45 36 16 05";
        case 'T': return "00 40|20 26";
        case 'U': return "00 05 16 36 45 40";
        case 'V': return "00 26 40";
        case 'W': return "00 16 23 36 40";
        case 'X': return "00 46|40 06";
        case 'Y': return "00 23 40|23 26";
        case 'Z': return "00 40 06 46";
        case '0': return "10 30 41 45 36 16 05 01 10|14 32";
        case '1': return "11 20 26|16 36";
        case '2': return "01 10 30 41 42 06 46";
        case '3': return "01 10 30 41 42 33 13|33 44 45 36 16 05";
        case '4': return "30 04 44|32 36";
        case '5': return "40 00 02 32 43 45 36 06";
        case '6': return "30 10 01 05 16 36 45 44 33 03";
        case '7': return "00 40 26";
        case '8': return "10 30 41 42 33 13 02 01 10|13 04 05 16 36 45 44 33";
        case '9': return "43 13 02 01 10 30 41 45 36 16";
        case '_': return "06 46";
        case '-': return "03 33";
        case '.': return "25 26";
        case '#': return "10 16|30 36|02 42|04 44";
        default: return "";
    }
}

}  // namespace

// The gap after the last letter is taken off and half a stroke is added at each side. With the
// default style, "AB" gives (2 * 5.5 - 1.5) * 2 + 2.4 = 21.4 pixels. Wobble is not counted.
double textWidth(std::string_view text, const TextStyle& style) {
    const double unit = style.height / 6.0;
    return text.empty() ? 0 : (text.size() * (4 + style.spacing) - style.spacing) * unit + 2 * style.weight;
}

void drawText(Image& img, std::string_view text, double x, double y, const TextStyle& style, const Rgba& color) {
    const double unit = style.height / 6.0;
    Rng rng(style.seed);
    double penX = x + style.weight;
    const double penY = y + style.weight;
    for (char c : text) {
        std::vector<std::pair<double, double>> line;
        auto stroke = [&] {
            for (std::size_t i = 1; i < line.size(); ++i) {
                // Plain variables, not structured bindings: the lambda below captures them.
                const double ax = line[i - 1].first, ay = line[i - 1].second;
                const double bx = line[i].first, by = line[i].second;
                // Room for the half stroke and its soft edge, so the bounds given to fill do not
                // cut it off.
                const double pad = style.weight + 2;
                img.fill([&](double px, double py) { return sdSegment(px, py, ax, ay, bx, by, style.weight); }, color,
                         static_cast<int>(std::min(ax, bx) - pad), static_cast<int>(std::min(ay, by) - pad),
                         static_cast<int>(std::max(ax, bx) + pad + 1), static_cast<int>(std::max(ay, by) + pad + 1));
            }
            line.clear();
        };
        // A digit pair consumes two characters, a space falls through, and '|' ends a polyline. At
        // height 12 the pair "46" lands 8 pixels right of the pen and 12 below it.
        for (const char* g = glyph(c); *g; ++g) {
            if (*g == '|') {
                stroke();
            } else if (*g >= '0' && *g <= '9' && g[1] >= '0' && g[1] <= '9') {
                // Drawn per listed point, so with wobble a closed outline's first and last points
                // may not quite meet.
                const double jx = style.wobble * rng.range(-1, 1), jy = style.wobble * rng.range(-1, 1);
                line.emplace_back(penX + (g[0] - '0') * unit + jx, penY + (g[1] - '0') * unit + jy);
                ++g;
            }
        }
        // The last polyline has no '|' after it, so it is flushed here.
        stroke();
        penX += (4 + style.spacing) * unit;
    }
}

}  // namespace assetgen
