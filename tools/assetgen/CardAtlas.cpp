/*
 * Paints a playing-card atlas and three word banners from signed-distance shapes, stroked text and
 * noise. cardCells() holds the atlas layout; cardAtlas() looks up each cell by its id and hands
 * the rectangle to a draw function, which places its shapes relative to it. A suit number 0..3 and
 * a court rank 0..2 tie the name tables, shapes and colours together, so their orders must change
 * as one. Within a cell, later fills cover earlier ones. The banners are pictures of their own and
 * take nothing from the layout.
 */
#include "CardAtlas.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "StrokeFont.h"

namespace assetgen {

namespace {

// The position in these tables is the suit number: sdSuit picks the shape by it and suitColor the
// colour. Prefix and court name join into a cell id, such as "S-King" for suit 1, rank 2.
const char* const kSuits[] = {"Heart", "Spade", "Diamond", "Club"};
const char* const kPrefixes[] = {"H-", "S-", "D-", "C-"};
const char* const kCourts[] = {"Jack", "Queen", "King"};
const char* const kIndices[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

const Rgba kRed = hex("#c3162b");
const Rgba kBlack = hex("#16161a");
const Rgba kPaper = hex("#f4efe2");

// The union of two shapes: distances are negative inside, so the smaller one is negative when
// either shape holds the point.
double smin(double a, double b) { return std::min(a, b); }

// Suit shapes as signed distances about the centre (cx, cy) with half-size r; y grows down.
double sdHeart(double x, double y, double cx, double cy, double r) {
    const double lobes = smin(sdCircle(x, y, cx - r * 0.45, cy - r * 0.3, r * 0.48), sdCircle(x, y, cx + r * 0.45, cy - r * 0.3, r * 0.48));
    // The point: a triangle below the lobes, two sloped sides and a flat top.
    const double u = (x - cx) / r, v = (y - cy) / r;
    // The max keeps points inside both limits. The slopes meet at the tip, v = 0.95, and at the
    // flat top, v = -0.35, they allow |u| up to 1.3 * 0.6 / 0.95 = 0.82, which tucks under the
    // lobes that reach 0.93.
    const double side = std::max((std::abs(u) * 0.95 + (v - 0.95) * 0.6) * r, (-0.35 - v) * r);
    return smin(lobes, side);
}

double sdDiamond(double x, double y, double cx, double cy, double r) {
    const double u = std::abs(x - cx) / (r * 0.72), v = std::abs(y - cy) / r;
    // The edge is where u + v = 1. That sum has a slope of about 1.71 / r, so the factor 0.55 r
    // brings it to about 0.94 per pixel, near enough to a true distance for an even edge.
    return (u + v - 1) * r * 0.55;
}

double sdSpade(double x, double y, double cx, double cy, double r) {
    // An upside-down heart a little higher, and a flared stem.
    const double body = sdHeart(x, 2 * cy - y - r * 0.25, cx, cy, r * 0.92);
    // t runs from 0 to 1 down the stem, whose half-width grows from 0.07 r to 0.32 r; squaring t
    // keeps it slim until near the foot.
    const double t = std::clamp((y - (cy + r * 0.3)) / (r * 0.65), 0.0, 1.0);
    const double stem = std::max(std::abs(x - cx) - r * (0.07 + 0.25 * t * t), std::max(cy + r * 0.25 - y, y - (cy + r * 0.95)));
    return smin(body, stem);
}

double sdClub(double x, double y, double cx, double cy, double r) {
    const double leaves = smin(sdCircle(x, y, cx, cy - r * 0.45, r * 0.4),
                               smin(sdCircle(x, y, cx - r * 0.45, cy + r * 0.12, r * 0.4), sdCircle(x, y, cx + r * 0.45, cy + r * 0.12, r * 0.4)));
    const double t = std::clamp((y - (cy + r * 0.2)) / (r * 0.75), 0.0, 1.0);
    const double stem = std::max(std::abs(x - cx) - r * (0.07 + 0.25 * t * t), std::max(cy - y, y - (cy + r * 0.95)));
    return smin(leaves, stem);
}

double sdSuit(int suit, double x, double y, double cx, double cy, double r) {
    switch (suit) {
        case 0: return sdHeart(x, y, cx, cy, r);
        case 1: return sdSpade(x, y, cx, cy, r);
        case 2: return sdDiamond(x, y, cx, cy, r);
        default: return sdClub(x, y, cx, cy, r);
    }
}

// Even suit numbers are red, odd ones black, so the order of kSuits must keep alternating.
Rgba suitColor(int suit) { return suit % 2 == 0 ? kRed : kBlack; }

// Searches by exact id. An unknown id yields the first cell, Heart, so a new id must be added to
// cardCells() before something draws into it. The reference stays valid, as the list is built once
// and kept.
const CardCell& cell(const std::string& id) {
    for (const CardCell& c : cardCells())
        if (c.id == id) return c;
    return cardCells().front();
}

void drawPaper(Image& img, const CardCell& c) {
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x) {
            const double n = fbm(x / 128.0, y / 128.0, 4, 3, 711) - 0.5;
            // For noise in 0..1, the brightness stays between 0.98 and 1.02.
            img.at(x, y) = scaled(kPaper, 1 + 0.04 * n);
        }
}

// The back's upper half: a dark red field with a lattice of diamonds and a thin light frame,
// symmetric so that the turned lower half continues it.
void drawBack(Image& img, const CardCell& c) {
    const Rgba field = hex("#6e1420"), line = hex("#c9a66b"), dot = hex("#e7d3a4");
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x) {
            const double u = (x - c.x + 0.5) / 24.0, v = (y - c.y + 0.5) / 24.0;
            // Two families of diagonal lines, 24 pixels apart along x and y, run where u + v and u
            // - v end in .5. fmod keeps the sign of its input, so 64 is added to hold u - v
            // positive; v stays below 8 in this cell, and a whole number does not move the lines.
            const double a = std::abs(std::fmod(u + v, 1.0) - 0.5), b = std::abs(std::fmod(u - v + 64, 1.0) - 0.5);
            const double d = std::min(a, b) * 24.0 / std::sqrt(2.0);
            // Full line colour up to 0.6 pixels from the middle of a line, fading to none at 1.6.
            const double k = std::clamp(1.6 - d, 0.0, 1.0);
            Rgba p = mix(field, line, 0.7 * k);
            const double n = fbm(x / 96.0, y / 96.0, 3, 3, 723) - 0.5;
            img.at(x, y) = scaled(p, 1 + 0.12 * n);
        }
    for (int j = 0; j <= c.height / 24 + 1; ++j)
        for (int i = 0; i <= c.width / 24 + 1; ++i) {
            // The dots sit on crossings of the lattice: at u = i, v = j + 0.5, both u + v and u -
            // v end in .5. The loops run past the cell, and the bounds given to fill cut off the
            // excess.
            const double cx = c.x + i * 24.0, cy = c.y + j * 24.0 + 12, r = 3.2;
            img.fill([&](double x, double y) { return sdCircle(x, y, cx, cy, r); }, dot, c.x, c.y, c.x + c.width, c.y + c.height);
        }
    // The frame runs along the top and the sides; the middle edge is where the halves meet.
    const double m = 10;
    img.fill([&](double x, double y) {
        const double outer = std::max(std::max(c.x + m - x, x - (c.x + c.width - m)), c.y + m - y);
        const double inner = std::max(std::max(c.x + m + 3 - x, x - (c.x + c.width - m - 3)), c.y + m + 3 - y);
        return std::max(-outer, inner);
    }, dot, c.x, c.y, c.x + c.width, c.y + c.height);
}

void drawSuit(Image& img, const CardCell& c, int suit) {
    // With a cell of 128, r is 53.76. The spade's tip is the farthest point, about 1.12 r or 60
    // pixels above the centre, so a factor much above 0.42 would cut it at the cell's edge, 64
    // away.
    const double cx = c.x + c.width / 2.0, cy = c.y + c.height / 2.0, r = c.width * 0.42;
    img.fill([&](double x, double y) { return sdSuit(suit, x, y, cx, cy, r); }, suitColor(suit), c.x, c.y, c.x + c.width, c.y + c.height);
}

void drawIndex(Image& img, const CardCell& c, const std::string& text) {
    TextStyle s;
    s.height = c.height * 0.7;
    s.weight = c.height * 0.07;
    s.spacing = text.size() > 1 ? 0.6 : 1.0;
    s.seed = 5;
    const double w = textWidth(text, s);
    // Text wider than 90% of the cell shrinks to fit, but its strokes thin to no less than 80%, so
    // small text stays readable. In a cell of 64 the limit is 57.6: a width of 72 gives scale 0.8
    // and height 35.84.
    const double scale = w > c.width * 0.9 ? c.width * 0.9 / w : 1.0;
    if (scale < 1) {
        s.height *= scale;
        s.weight *= std::max(scale, 0.8);
    }
    // Measured again, since the first width no longer holds after shrinking and would put the text
    // off centre.
    const double tw = textWidth(text, s);
    drawText(img, text, c.x + (c.width - tw) / 2, c.y + (c.height - s.height) / 2, s, hex("#ffffff"));
}

// A court figure from the waist up: robe, shoulders, face, hair and headwear by rank (cap,
// tiara, crown), a suit symbol by the shoulder, in a frame that opens at the bottom edge where
// the turned lower half meets it.
void drawCourt(Image& img, const CardCell& c, int suit, int rank) {
    const int x0 = c.x, y0 = c.y, x1 = c.x + c.width, y1 = c.y + c.height;
    const double w = c.width, h = c.height;
    const Rgba robeA = suit % 2 == 0 ? hex("#b3192c") : hex("#1f3f8f");
    const Rgba robeB = hex("#e0b43a");
    const Rgba skin = hex("#f2c9a0"), hair = rank == 1 ? hex("#c8862a") : hex("#3b2a1c");
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) img.at(x, y) = kPaper;
    auto fill = [&](auto sdf, const Rgba& col) { img.fill(sdf, col, x0, y0, x1, y1); };
    const double cx = x0 + w * 0.5;
    // Robe: a wide rounded body reaching the bottom edge, with a gold band and trim.
    fill([&](double x, double y) { return sdRoundRect(x, y, cx, y0 + h * 0.98, w * 0.36, h * 0.36, w * 0.12); }, robeA);
    // The max intersects the robe with an upright strip, so the band follows the robe's rounded
    // top. The robe spans 0.62 h to 1.34 h and is cut by the cell's bottom edge, which leaves it
    // open for the other half.
    fill([&](double x, double y) { return std::max(sdRoundRect(x, y, cx, y0 + h * 0.98, w * 0.36, h * 0.36, w * 0.12), std::abs(x - cx) - w * 0.05); }, robeB);
    fill([&](double x, double y) { return std::abs(sdRoundRect(x, y, cx, y0 + h * 0.98, w * 0.36, h * 0.36, w * 0.12)) - 2.0; }, kBlack);
    // Neck and face.
    fill([&](double x, double y) { return sdRoundRect(x, y, cx, y0 + h * 0.58, w * 0.05, h * 0.06, 4); }, skin);
    // Hair goes before the face, which covers its middle. Both circles end at 0.57 h, but the hair
    // starts at 0.27 h and the face at 0.33 h, so hair shows above and beside the face, not under
    // the chin.
    fill([&](double x, double y) { return sdCircle(x, y, cx, y0 + h * 0.42, h * 0.15); }, hair);
    fill([&](double x, double y) { return sdCircle(x, y, cx, y0 + h * 0.45, h * 0.12); }, skin);
    fill([&](double x, double y) { return std::abs(sdCircle(x, y, cx, y0 + h * 0.45, h * 0.12)) - 1.2; }, kBlack);
    for (double side : {-1.0, 1.0})
        fill([&](double x, double y) { return sdCircle(x, y, cx + side * h * 0.045, y0 + h * 0.43, 2.6); }, kBlack);
    fill([&](double x, double y) { return sdSegment(x, y, cx - h * 0.04, y0 + h * 0.51, cx + h * 0.04, y0 + h * 0.51, 1.3); }, kRed);
    if (rank == 2) {  // the king's beard
        // The max cuts the circle at 0.5 h, leaving the part from there down to 0.61 h.
        fill([&](double x, double y) { return std::max(sdCircle(x, y, cx, y0 + h * 0.52, h * 0.09), y0 + h * 0.5 - y); }, hair);
    }
    // Headwear.
    const double top = y0 + h * 0.33;
    if (rank == 0) {  // a cap with a feather
        fill([&](double x, double y) { return sdRoundRect(x, y, cx, top, h * 0.15, h * 0.045, 5); }, robeA);
        fill([&](double x, double y) { return sdSegment(x, y, cx + h * 0.1, top, cx + h * 0.24, top - h * 0.14, 2.5); }, robeB);
    } else {  // a tiara or a crown of points
        const int points = rank == 1 ? 3 : 5;
        const double half = h * (rank == 1 ? 0.11 : 0.14), tall = h * (rank == 1 ? 0.08 : 0.13);
        fill([&](double x, double y) {
            const double base = sdRoundRect(x, y, cx, top + h * 0.01, half, h * 0.025, 2);
            double d = base;
            for (int i = 0; i < points; ++i) {
                const double px = cx - half + (2 * half) * (i + 0.5) / points;
                d = std::min(d, std::max(std::abs(x - px) / (half / points) + (y - (top - tall)) / tall - 1.0, top - y - tall) * 4);
                d = std::min(d, std::max(std::abs(x - px) - half / points * (1 - (top - y) / tall), std::max(y - top, top - tall - y)));
            }
            return d;
        }, robeB);
    }
    // The suit by the shoulder and a thin frame along top and sides.
    img.fill([&](double x, double y) { return sdSuit(suit, x, y, x0 + w * 0.16, y0 + h * 0.3, h * 0.1); }, suitColor(suit), x0, y0, x1, y1);
    img.fill([&](double x, double y) { return sdSuit(suit, x, y, x1 - w * 0.16, y0 + h * 0.3, h * 0.1); }, suitColor(suit), x0, y0, x1, y1);
    fill([&](double x, double y) {
        const double m = 6;
        const double outer = std::max(std::max(x0 + m - x, x - (x1 - m)), y0 + m - y);
        return std::max(-outer, std::max(std::max(x0 + m + 2.5 - x, x - (x1 - m - 2.5)), y0 + m + 2.5 - y));
    }, suitColor(suit));
}

}  // namespace

// Built on the first call and shared afterwards. Suits, paper and back fill the top 192 rows, the
// indices the next 64, and the courts three rows of 192 below, so no two cells overlap and drawing
// order between them is free.
const std::vector<CardCell>& cardCells() {
    static const std::vector<CardCell> cells = [] {
        std::vector<CardCell> v;
        for (int i = 0; i < 4; ++i) v.push_back({kSuits[i], i * 128, 0, 128, 128});
        v.push_back({"Paper", 512, 0, 128, 128});
        v.push_back({"Back", 640, 0, 256, 192});
        for (int i = 0; i < 13; ++i) v.push_back({kIndices[i], i * 64, 192, 64, 64});
        for (int s = 0; s < 4; ++s)
            for (int r = 0; r < 3; ++r) {
                const int n = s * 3 + r;
                // Four courts to a row, 1024 pixels across, which the atlas must be wide enough to
                // hold. "S-King" has n = 1 * 3 + 2 = 5 and lands at x = 256, y = 448.
                v.push_back({std::string(kPrefixes[s]) + kCourts[r], (n % 4) * 256, 256 + (n / 4) * 192, 256, 192});
            }
        return v;
    }();
    return cells;
}

Image cardAtlas() {
    Image img(kCardAtlasSize, kCardAtlasSize);
    drawPaper(img, cell("Paper"));
    drawBack(img, cell("Back"));
    for (int s = 0; s < 4; ++s) drawSuit(img, cell(kSuits[s]), s);
    for (const char* text : kIndices) drawIndex(img, cell(text), text);
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 3; ++r) drawCourt(img, cell(std::string(kPrefixes[s]) + kCourts[r]), s, r);
    return img;
}

namespace {

Image banner(const char* word, const Rgba& rim) {
    Image img(512, 128, hex("#0d1a12"));
    img.fill([](double x, double y) { return sdRoundRect(x, y, 256, 64, 250, 58, 22); }, hex("#10241a"));
    // abs(distance) - 3 makes a band 6 pixels wide around the outline. It reaches 249 from the
    // centre, just inside the panel's 250.
    img.fill([](double x, double y) { return std::abs(sdRoundRect(x, y, 256, 64, 246, 54, 20)) - 3.0; }, rim);
    TextStyle s;
    s.height = 56;
    s.weight = 5.5;
    s.spacing = 1.4;
    s.seed = 9;
    // Long words are drawn smaller, so every word keeps clear of the rim.
    const double fit = 400 / textWidth(word, s);
    // A word 500 wide gets fit 0.8, so height 44.8 and weight 4.4. Below 0.75 the strokes stop
    // thinning while the letters go on shrinking.
    if (fit < 1) {
        s.height *= fit;
        s.weight *= std::max(fit, 0.75);
    }
    drawText(img, word, 256 - textWidth(word, s) / 2, 64 - s.height / 2, s, rim);
    return img;
}

}  // namespace

Image cardPlayerWins() { return banner("YOU WIN", hex("#f0d24a")); }
Image cardDealerWins() { return banner("DEALER WINS", hex("#ff5a4a")); }
Image cardTie() { return banner("PUSH", hex("#cfd8ff")); }

}  // namespace assetgen
