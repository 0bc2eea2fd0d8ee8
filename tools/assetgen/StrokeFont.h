#pragma once
#include <string_view>

#include "Image.h"

namespace assetgen {

// Our own block capitals, digits and a few marks, drawn as thick anti-aliased strokes on a grid
// four units wide and six tall. Lower case is drawn as upper case.
struct TextStyle {
    double height = 12;       // [px] cap height
    double weight = 1.2;      // [px] half the stroke width
    double spacing = 1.5;     // [grid units] between letters
    double wobble = 0;        // [px] random displacement of stroke points (a hand-drawn look)
    unsigned seed = 1;
};

// Width in pixels of `text` in `style`.
double textWidth(std::string_view text, const TextStyle& style);
// Draws `text` with its top-left corner at (x, y).
void drawText(Image& img, std::string_view text, double x, double y, const TextStyle& style, const Rgba& color);

}  // namespace assetgen
