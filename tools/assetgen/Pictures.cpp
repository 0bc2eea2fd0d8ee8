/*
 * Draws the UI controls, splash screens and story papers procedurally and lists them in one recipe
 * table. Shapes are distance functions, negative inside, that Image::fill paints in call order, so
 * later fills lie over earlier ones. Noise shades the panel, backdrops and paper pixel by pixel.
 * The paper pictures start from sheet(), which sets colour and edge alpha, and then add ruling,
 * text or burns on top. Fixed noise seeds and named Rng streams make a picture come out the same
 * on each run, so changing a seed or the order of draws changes the art.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>

#include "Movie.h"
#include "Noise.h"
#include "Rng.h"
#include "StrokeFont.h"

namespace assetgen {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

const Rgba kFrameLine = hex("#cfc8b8");
const Rgba kDark = hex("#0d0d10");
const Rgba kBlood = hex("#8e1414");

Image buttonFrame() {
    Image img(256, 64);
    img.fill([](double x, double y) { return sdRoundRect(x, y, 128, 32, 126, 30, 12); }, withAlpha(kDark, 0.85));
    // A faint top light inside the frame.
    img.fill([](double x, double y) { return std::max(sdRoundRect(x, y, 128, 32, 122, 26, 10), y - 30); },
             withAlpha(hex("#ffffff"), 0.05));
    // Taking the absolute distance minus 1.2 turns the filled shape into an outline reaching 1.2
    // px to either side of its edge. The other borders here use the same trick.
    img.fill([](double x, double y) { return std::abs(sdRoundRect(x, y, 128, 32, 125, 29, 11)) - 1.2; }, kFrameLine);
    return img;
}

Image panel() {
    Image img(256, 256);
    img.fill([](double x, double y) { return sdRoundRect(x, y, 128, 128, 126, 126, 16); }, withAlpha(kDark, 0.88));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            Rgba& p = img.at(x, y);
            // fbm is in [0, 1), so k runs from 0.8 up to 1.2 and mottles the colour around its
            // base value. Alpha is left alone, and the border is drawn afterwards so that it stays
            // even.
            const double k = 0.8 + 0.4 * fbm(x / 256.0, y / 256.0, 4, 4, 201);
            p.r *= static_cast<float>(k), p.g *= static_cast<float>(k), p.b *= static_cast<float>(k);
        }
    img.fill([](double x, double y) { return std::abs(sdRoundRect(x, y, 128, 128, 125, 125, 15)) - 1.2; },
             withAlpha(hex("#6d665b"), 1));
    return img;
}

Image sliderTrack() {
    Image img(256, 16);
    img.fill([](double x, double y) { return sdRoundRect(x, y, 128, 8, 126, 6, 6); }, withAlpha(hex("#1b1b1f"), 0.9));
    img.fill([](double x, double y) { return std::abs(sdRoundRect(x, y, 128, 8, 126, 6, 6)) - 0.8; }, withAlpha(hex("#5a554d"), 1));
    return img;
}

Image sliderFill() {
    Image img(256, 16);
    for (int x = 0; x < 256; ++x) {
        // Dividing by 255 rather than 256 makes the last column exactly the bright end colour.
        const Rgba c = mix(hex("#5c0b0b"), hex("#c21f1f"), x / 255.0);
        // The max intersects the rounded bar with a strip one pixel wide: for x = 10 it is
        // negative only between 10 and 11. The bounds limit the work to that same column, and the
        // bar's round ends survive.
        img.fill([&](double px, double py) { return std::max(sdRoundRect(px, py, 128, 8, 126, 6, 6), std::abs(px - x - 0.5) - 0.5); },
                 c, x, 0, x + 1, 16);
    }
    return img;
}

Image sliderHandle() {
    Image img(32, 32);
    img.fill([](double x, double y) { return sdCircle(x, y, 16, 16, 14); }, hex("#e6e0d2"));
    // The ring spans radius 12 to 14, so its outer edge falls on the rim of the disc below.
    img.fill([](double x, double y) { return std::abs(sdCircle(x, y, 16, 16, 13)) - 1; }, hex("#6a0f0f"));
    img.fill([](double x, double y) { return sdCircle(x, y, 16, 16, 4); }, hex("#6a0f0f"));
    return img;
}

Image toggleBox() {
    Image img(32, 32);
    img.fill([](double x, double y) { return sdRoundRect(x, y, 16, 16, 14, 14, 4); }, withAlpha(kDark, 0.85));
    img.fill([](double x, double y) { return std::abs(sdRoundRect(x, y, 16, 16, 13, 13, 4)) - 1.2; }, kFrameLine);
    return img;
}

Image toggleCheck() {
    Image img(32, 32);
    const Rgba c = hex("#e0322a");
    // Both strokes share the point (14, 23), which joins them into one tick.
    img.fill([](double x, double y) { return sdSegment(x, y, 8, 17, 14, 23, 2.6); }, c);
    img.fill([](double x, double y) { return sdSegment(x, y, 14, 23, 25, 9, 2.6); }, c);
    return img;
}

// Black with a soft vignette of the given tint.
Image darkBackdrop(int w, int h, const Rgba& tint, std::uint64_t seed) {
    Image img(w, h);
    img.shade([&](double u, double v) {
        // The 1.6 makes the glow fade faster across than down in unit coordinates: a side edge is
        // at r = 0.8, the top edge at 0.5.
        const double r = std::hypot((u - 0.5) * 1.6, v - 0.5);
        // The noise factor lies between 0.75 and 1.25. In a corner r * r is 0.89, so the glow
        // falls to about 0.005 and the picture ends practically black.
        const double glow = std::exp(-r * r * 6) * (0.75 + 0.5 * fbm(u, v, 3, 4, seed));
        return Rgba{static_cast<float>(tint.r * glow), static_cast<float>(tint.g * glow), static_cast<float>(tint.b * glow), 1};
    });
    return img;
}

Image logo() {
    // The studio mark: an eye inside a ring over "BRIMLOW".
    Image img = darkBackdrop(512, 256, hex("#2a2d36"), 211);
    const Rgba light = hex("#e8e2d4");
    img.fill([](double x, double y) { return std::abs(sdCircle(x, y, 256, 82, 46)) - 3; }, light);
    // The overlap of two circles of radius 62, centred 44 above and below the ring's centre, is a
    // lens 36 px tall. Its half width is sqrt(62² - 44²), about 43.7, so the tips just meet the
    // ring's inner edge at 43.
    auto eye = [](double x, double y) {
        return std::max(sdCircle(x, y, 256, 82 + 44, 62), sdCircle(x, y, 256, 82 - 44, 62));
    };
    img.fill(eye, light);
    img.fill([](double x, double y) { return sdCircle(x, y, 256, 82, 11); }, hex("#0d0d10"));
    img.fill([](double x, double y) { return sdCircle(x, y, 259, 79, 3); }, light);
    TextStyle s;
    s.height = 42, s.weight = 3.2, s.spacing = 2;
    const char* word = "BRIMLOW";
    drawText(img, word, 256 - textWidth(word, s) / 2, 168, s, light);
    return img;
}

Image title() {
    // "SHADEON" in shaky letters, red glow behind, drips under some strokes.
    Image img = darkBackdrop(512, 256, hex("#3a0606"), 221);
    TextStyle s;
    s.height = 72, s.weight = 5.5, s.spacing = 1.6, s.wobble = 2.4, s.seed = 7;
    const char* word = "SHADEON";
    const double x = 256 - textWidth(word, s) / 2, y = 80;
    TextStyle glow = s;
    glow.weight = 11;
    // The glow is the same word in strokes of double weight, shifted left and up by the extra 5.5,
    // and it is drawn first so the letters cover it.
    drawText(img, word, x - (glow.weight - s.weight), y - (glow.weight - s.weight), glow, withAlpha(hex("#b01010"), 0.35));
    drawText(img, word, x, y, s, hex("#e9e1d3"));
    Rng rng("title drips");
    for (int i = 0; i < 9; ++i) {
        // dx is drawn across the word's width less 10 px at each end and is not tied to the letter
        // shapes. Drips start at y + 70, just inside the 72 px text height, so they overlap the
        // letters' feet.
        const double dx = x + rng.range(10, textWidth(word, s) - 10), len = rng.range(8, 34);
        const double top = y + 70, w = rng.range(1.2, 2.4);
        img.fill([&](double px, double py) { return sdSegment(px, py, dx, top, dx, top + len, w); }, kBlood);
        img.fill([&](double px, double py) { return sdCircle(px, py, dx, top + len, w + 1); }, kBlood);
    }
    return img;
}

// A sheet of old paper with torn or straight edges, stains and optional ruling.
struct Sheet {
    // Callers fill this struct by position, so the order of the fields matters.
    int w, h;
    Rgba paper;
    double tear = 0;   // [px] edge raggedness
    double stains = 0.5;
    // sheet() takes seed + 1 to seed + 3 for tear, fibre and blotches.
    std::uint64_t seed;
};

// Shades each pixel by its distance from the torn edge. Pixels beyond the tear are skipped and
// stay as the Image was constructed.
Image sheet(const Sheet& s) {
    Image img(s.w, s.h);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const double u = x / static_cast<double>(s.w), v = y / static_cast<double>(s.h);
            // The noise wraps over a full tile, which would tear opposite edges alike. Halving u
            // and v samples only half a tile and avoids that.
            const double edgeNoise = s.tear * fbm(u * 0.5, v * 0.5, 16, 3, s.seed + 1);
            // Distance in pixels to the nearest side, less a 3 px margin and the tear. With tear 5
            // and noise 0.5, column 5 gives -0.5 and is skipped, while column 6 gives 0.5 and
            // becomes half transparent.
            const double inset = std::min(std::min(x, s.w - 1 - x), std::min(y, s.h - 1 - y)) - 3 - edgeNoise;
            if (inset <= 0) continue;
            const double fibre = fbmStretched(u, v, 24, 6, 2, s.seed + 2);
            const double blotch = fbm(u, v, 3, 4, s.seed + 3);
            const double age = clamp01(1 - inset / 40.0);  // edges darken
            // Fibre shifts the brightness by up to 0.03 either way, blotches darken only where
            // they exceed 0.58, and age takes off up to 0.18 near the edge: at inset 20, age is
            // 0.5 and costs 0.045.
            double k = 0.96 + 0.06 * (fibre - 0.5) - s.stains * 0.2 * std::max(0.0, blotch - 0.58) - 0.18 * age * age;
            Rgba c = scaled(s.paper, k);
            c.a = static_cast<float>(clamp01(inset));
            img.at(x, y) = c;
        }
    return img;
}

void rule(Image& img, double y, double x0, double x1, const Rgba& c, double w = 0.6) {
    // The box leaves roughly three pixels around y, which keeps a page of lines cheap but would
    // cut off a thick one.
    img.fill([&](double px, double py) { return sdSegment(px, py, x0, y, x1, y, w); }, c, static_cast<int>(x0) - 2,
             static_cast<int>(y) - 3, static_cast<int>(x1) + 3, static_cast<int>(y) + 4);
}

Image notePaper() {
    Image img = sheet({256, 256, hex("#ebe6d6"), 5, 0.6, 231});
    for (double y = 40; y < 240; y += 18) rule(img, y, 12, 244, withAlpha(hex("#7d95b5"), 0.6));
    // The distance ignores the row, as 0 * y adds nothing; the box alone ends the line at 6 and
    // 250.
    img.fill([](double x, double y) { return std::abs(x - 40) - 0.7 + 0 * y; }, withAlpha(hex("#c0504d"), 0.6), 36, 6, 45, 250);
    return img;
}

Image letterPaper() {
    Image img = sheet({256, 320, hex("#e7dcc0"), 1.5, 1.0, 241});
    // Fold creases in thirds.
    for (double y : {320 / 3.0, 640 / 3.0}) {
        rule(img, y, 4, 252, withAlpha(hex("#8c7d60"), 0.35), 0.8);
        rule(img, y + 1.5, 4, 252, withAlpha(hex("#fffbef"), 0.3), 0.6);
    }
    return img;
}

Image diaryPaper() {
    Image img = sheet({256, 320, hex("#e2d6b8"), 2, 0.8, 251});
    rule(img, 34, 20, 236, withAlpha(hex("#6a5a40"), 0.7), 0.9);
    for (double y = 58; y < 306; y += 16) rule(img, y, 20, 236, withAlpha(hex("#8a7a5e"), 0.35));
    // The binding side: a darker gutter with stitch holes.
    img.fill([](double x, double) { return x - 10; }, withAlpha(hex("#4a3b28"), 0.25), 0, 0, 14, 320);
    for (int y = 20; y < 320; y += 36) img.fill([&](double px, double py) { return sdCircle(px, py, 6, y, 1.6); }, withAlpha(hex("#2a2218"), 0.6));
    return img;
}

// Both versions share the layout. The flag changes the tear, the paper seed and the Rng stream, so
// lit windows and bar lengths differ too, and it adds the charring.
Image newspaperWith(bool burnt) {
    Image img = sheet({320, 400, hex("#d9d5c8"), burnt ? 10.0 : 1.0, 0.7, burnt ? 262u : 261u});
    const Rgba ink = withAlpha(hex("#1e1e1e"), 0.9);
    TextStyle mast;
    mast.height = 26, mast.weight = 2.4, mast.spacing = 1.4;
    const char* name = "NIGHT HERALD";
    drawText(img, name, 160 - textWidth(name, mast) / 2, 16, mast, ink);
    rule(img, 52, 12, 308, ink, 1.0);
    rule(img, 56, 12, 308, ink, 0.5);
    TextStyle head;
    head.height = 14, head.weight = 1.6, head.spacing = 1.3;
    drawText(img, "SCHOOL CLOSED", 14, 66, head, ink);
    // A photograph: a dark school front with windows.
    img.fill([](double x, double y) { return sdRoundRect(x, y, 86, 150, 72, 52, 0); }, hex("#3c3b38"), 14, 98, 158, 202);
    // The windows and then the text bars draw from this one stream, so another number of windows
    // would also change the bars.
    Rng rng(burnt ? "burnt photo" : "photo");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            const double wx = 30 + c * 22, wy = 122 + r * 24;
            const Rgba win = rng.uniform() < 0.15 ? hex("#b9ad86") : hex("#1c1c1b");
            img.fill([&](double x, double y) { return sdRoundRect(x, y, wx, wy, 6, 8, 0); }, win);
        }
    // Columns of text as grey bars of varying length: beside the photograph, then two below it.
    struct Column {
        double x0, x1, y0, y1;
    };
    for (const Column& c : {Column{170, 306, 92, 204}, Column{14, 158, 214, 386}, Column{164, 306, 214, 386}}) {
        for (double y = c.y0; y < c.y1; y += 7) {
            // About one bar in eight ends early, at 30 to 80 percent of the column. The second
            // draw happens only for those bars.
            const double end = rng.uniform() < 0.12 ? c.x0 + (c.x1 - c.x0) * rng.range(0.3, 0.8) : c.x1;
            rule(img, y, c.x0, end, withAlpha(hex("#3a3a3a"), 0.55), 1.2);
        }
    }
    if (burnt) {
        // Char the edges: darken by distance to a noisy burn line, and eat holes through.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 320; ++x) {
                Rgba& p = img.at(x, y);
                const double u = x / 320.0, v = y / 400.0;
                // The added term pulls the burn towards the right edge (up to 0.15), the bottom
                // (up to 0.125) and the left (0.06). The top gets none.
                const double burn = fbm(u, v, 3, 5, 263) + 0.5 * std::max({0.0, u - 0.7, v - 0.75, 0.12 - u});
                // The tests go from hottest to coolest, so their order matters: a hole, then char,
                // then a brown scorch that blends in, half way at 0.69. Char and scorch carry over
                // p.a, so the torn edge keeps its shape.
                if (burn > 0.84) p.a = 0;
                else if (burn > 0.74) p = Rgba{0.08f, 0.06f, 0.05f, p.a};
                else if (burn > 0.64) p = mix(p, Rgba{0.35f, 0.2f, 0.1f, p.a}, (burn - 0.64) / 0.1);
            }
    }
    return img;
}

Image newspaper() { return newspaperWith(false); }
Image newspaperBurnt() { return newspaperWith(true); }
Image endingStill() { return movieFrame(kMovieStillFrame); }

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<PictureRecipe>& pictureRecipes() {
    static const std::vector<PictureRecipe> recipes = {
        {"button_frame", "rounded dark frame with a light border, drawn from distance fields", buttonFrame},
        {"panel", "dark translucent rounded panel, noise-shaded, thin border", panel},
        {"slider_track", "dark rounded slider track", sliderTrack},
        {"slider_fill", "dark-to-bright red gradient bar", sliderFill},
        {"slider_handle", "light round handle with a red ring", sliderHandle},
        {"toggle_box", "dark rounded box with a light border", toggleBox},
        {"toggle_check", "red check mark", toggleCheck},
        {"logo", "studio splash: an eye in a ring over BRIMLOW in our stroke letters, on a noise vignette", logo},
        {"title", "title splash: SHADEON in shaky stroke letters with a red glow and drips", title},
        {"note_paper", "lined note paper with a torn edge and a margin line (noise-shaded sheet)", notePaper},
        {"letter_paper", "aged letter paper folded in thirds, stains", letterPaper},
        {"diary_paper", "ruled diary page with a stitched gutter", diaryPaper},
        {"newspaper", "newsprint page: NIGHT HERALD masthead, headline, a drawn photo, text bars", newspaper},
        {"newspaper_burnt", "the same page charred at the edges with burnt-through holes", newspaperBurnt},
        {"ending-still", "one frame of the ending movie (the still shown before the movie starts)", endingStill},
    };
    return recipes;
}

}  // namespace assetgen
