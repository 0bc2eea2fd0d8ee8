/*
 * Paints the textures from code and lists them in one table of name, description and maker
 * function. Surface makers compute a colour for each pixel from layered noise, and some then draw
 * lines over the result. Button makers start from a shared disc and ring and add an icon in pixel
 * coordinates. The noise seeds and generator labels are constants, so changing one, or the order
 * of random draws, changes the picture.
 */
#include "Textures.h"

#include "CardAtlas.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Rng.h"
#include "StrokeFont.h"

namespace assetgen {

namespace {

constexpr int kSize = 256;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Per-pixel grain in [-1, 1], tileable because it hashes the pixel's own coordinates.
double grain(double u, double v, std::uint64_t seed) {
    // The cast gives each pixel its own hash cell only while the image is kSize square; a larger
    // image would show blocks of equal grain.
    return 2 * latticeHash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), seed) - 1;
}

Image concrete() {
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        const double base = fbm(u, v, 4, 5, 11);
        const double stain = fbm(u, v, 2, 3, 12);
        double id = 0;
        const double pore = cellular(u, v, 28, 13, &id);
        // Stain counts only above 0.55 and then only darkens: at 0.75 it takes 0.12 * 0.2 = 0.024
        // off. Without the max, low values would brighten the surface instead.
        double k = 0.42 + 0.22 * (base - 0.5) + 0.04 * grain(u, v, 14) - 0.12 * std::max(0.0, stain - 0.55);
        // The cell's id decides whether it has a pore at all, so pores are scattered, not on every
        // cell. The factor rises from 0.55 where the distance is 0 to 0.95 at the 0.12 limit.
        if (id < 0.35 && pore < 0.12) k *= 0.55 + 0.4 * pore / 0.12;
        return Rgba{static_cast<float>(k * 1.02), static_cast<float>(k), static_cast<float>(k * 0.95), 1};
    });
    return img;
}

Image plaster() {
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        const double blotch = fbm(u, v, 3, 5, 21);
        const double dirt = fbm(u, v, 2, 2, 22);
        const double crack = ridged(u, v, 2, 5, 23);
        const Rgba wall = hex("#b9bfa8");
        double k = 0.95 + 0.12 * (blotch - 0.5) + 0.025 * grain(u, v, 24) - 0.18 * std::max(0.0, dirt - 0.6);
        // The factor is exactly 1 at the 0.9 threshold and falls to 0.75 at 1, so cracks fade in
        // without a hard border.
        if (crack > 0.9) k *= 1 - 2.5 * (crack - 0.9);
        return scaled(wall, k);
    });
    return img;
}

// Grain lines along u (rings), with `rings` lines over the tile so it wraps.
double woodGrain(double u, double v, int rings, std::uint64_t seed) {
    const double warp = fbmStretched(u, v, 2, 4, 3, seed);
    // The ring count is an integer, so the sine completes whole periods from v = 0 to 1 and the
    // tile edges meet. The warp bends the lines by shifting the phase, a change of 1 being worth
    // three lines.
    const double r = std::sin(2 * M_PI * (v * rings + 3.0 * warp));
    const double fine = fbmStretched(u, v, 8, 128, 2, seed + 1);
    // Cubing flattens the middle of the sine, leaving narrow light and dark lines: 0.5 becomes
    // 0.125 and adds only about 0.04. The weights keep the result within 0 to 1 as long as the
    // fine noise is.
    return 0.5 + 0.35 * r * r * r + 0.3 * (fine - 0.5);
}

Image wood() {
    // Four floor boards, each with its own tone and a butt joint somewhere along it.
    Image img(kSize, kSize);
    Rng rng("wood");
    double tone[4], joint[4];
    // Drawn before shading so that all pixels of a board share one tone and one joint position.
    for (int i = 0; i < 4; ++i) tone[i] = rng.range(0.82, 1.1), joint[i] = rng.uniform();
    img.shade([&](double u, double v) {
        // The min keeps the index inside the four-entry arrays even if v reaches 1.
        const int board = std::min(3, static_cast<int>(v * 4));
        const double local = v * 4 - board;
        // Each board shifts the grain by its own joint and uses its own seeds. The step of three
        // leaves room for woodGrain, which also uses seed + 1, so no two boards share noise.
        const double g = woodGrain(std::fmod(u + joint[board], 1.0), v, 24, 31 + board * 3);
        Rgba c = mix(hex("#5a3a22"), hex("#9a6a40"), g);
        double k = tone[board];
        // A board is 64 pixels across, so this darkens about 1.6 pixels on each side of a seam.
        if (local < 0.025 || local > 0.975) k *= 0.35;
        const double du = std::abs(u - joint[board]);
        // Distance is measured around the tile's wrap: with a joint at 0.999 and u at 0.001, du is
        // 0.998 but 1 - du is 0.002, so the pixel still belongs to the joint.
        if (std::min(du, 1 - du) < 0.004) k *= 0.4;
        k *= 1 - 0.2 * std::max(0.0, fbm(u, v, 3, 3, 35) - 0.55);
        return scaled(c, k + 0.03 * grain(u, v, 36));
    });
    return img;
}

Image doorWood() {
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        // Swapping u and v turns the grain to run along v, the height of the door.
        const double g = woodGrain(v, u, 12, 41);
        const Rgba c = mix(hex("#3e2014"), hex("#7a4128"), g);
        const double wear = fbm(u, v, 4, 4, 42);
        return scaled(c, 0.9 + 0.2 * (wear - 0.5) + 0.02 * grain(u, v, 43));
    });
    return img;
}

Image tiles() {
    // 4 × 4 glazed wall tiles with grey grout, each tile a little different, one cracked.
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        const double tu = u * 4, tv = v * 4;
        const int ix = static_cast<int>(tu), iy = static_cast<int>(tv);
        const double fx = tu - ix, fy = tv - iy;
        const double edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
        const double dirt = fbm(u, v, 4, 4, 51);
        // A tile is 64 pixels wide, so 0.025 is about 1.6 pixels from each neighbour and the grout
        // line comes to roughly 3. Returning here keeps the glaze, bevel and highlight off it.
        if (edge < 0.025) {
            const double k = 0.45 - 0.2 * dirt + 0.03 * grain(u, v, 52);
            return Rgba{static_cast<float>(k), static_cast<float>(k), static_cast<float>(k * 0.95), 1};
        }
        // Hashing the tile's indices, not the pixel's, gives one even tone over the whole tile.
        const double tone = latticeHash(ix, iy, 53);
        Rgba c = mix(hex("#d9dfd8"), hex("#c4d0c8"), tone);
        double k = 1.0 - 0.12 * std::max(0.0, dirt - 0.5) + 0.015 * grain(u, v, 54);
        // Brightness climbs from about 0.95 beside the grout to full at 0.08 of a tile inwards.
        k *= 0.93 + 0.07 * clamp01(edge / 0.08);                       // rounded tile edge
        k += 0.05 * std::max(0.0, 1 - std::hypot(fx - 0.3, fy - 0.3) * 2);  // glaze highlight
        return scaled(c, k);
    });
    // A crack running across one tile, a jagged line with a short branch.
    Rng rng("tile crack");
    // Pixel coordinates from here on, starting just inside the tile that spans 128 to 192 across
    // and 64 to 128 down.
    double x = 134, y = 70;
    for (int i = 0; i < 9; ++i) {
        const double nx = x + rng.range(3, 8), ny = y + rng.range(-2, 7);
        img.fill([&](double px, double py) { return sdSegment(px, py, x, y, nx, ny, 0.5); }, withAlpha(hex("#3c3f3c"), 0.85));
        if (i == 4) img.fill([&](double px, double py) { return sdSegment(px, py, nx, ny, nx - 4, ny + 10, 0.4); }, withAlpha(hex("#3c3f3c"), 0.8));
        // The end of this step starts the next one, which keeps the crack unbroken. It must come
        // after the fills, whose lambdas read x and y by reference.
        x = nx, y = ny;
    }
    return img;
}

Image paper() {
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        // 32 cells across u against 8 across v stretch the noise along v, which reads as fibres.
        const double fibre = fbmStretched(u, v, 32, 8, 2, 61);
        const double blotch = fbm(u, v, 3, 4, 62);
        const double k = 0.97 + 0.05 * (fibre - 0.5) - 0.08 * std::max(0.0, blotch - 0.55) + 0.015 * grain(u, v, 63);
        return scaled(hex("#ece3cf"), k);
    });
    return img;
}

Image rust() {
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        const double n = fbm(u, v, 4, 6, 71);
        const double flake = fbm(u, v, 6, 4, 72);
        double id = 0;
        const double pit = cellular(u, v, 20, 73, &id);
        // Noise from 0.3 to 0.8 is spread over the full range from dark to orange; values outside
        // it are clamped to the end colours.
        Rgba c = mix(hex("#4a2210"), hex("#b0561e"), clamp01((n - 0.3) * 2));
        // Steel blends in from nothing at 0.62 to complete at 0.745, which softens the flake
        // borders.
        if (flake > 0.62) c = mix(c, hex("#6f6e6a"), clamp01((flake - 0.62) * 8));  // bare steel
        double k = 0.95 + 0.08 * grain(u, v, 74);
        // Pits are applied after the colour is chosen, so they darken rust and bare steel alike.
        // The factor reaches 1 at the 0.15 limit, leaving no visible rim.
        if (id < 0.4 && pit < 0.15) k *= 0.6 + 0.4 * pit / 0.15;
        return scaled(c, k);
    });
    return img;
}

Image floor() {
    // Terrazzo: stone chips in a grey binder, worn in patches.
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        double id = 0;
        const double chip = cellular(u, v, 40, 81, &id);
        const double wear = fbm(u, v, 3, 4, 82);
        Rgba c = hex("#77736b");
        // The id widens the limit from 0.28 towards 0.38, so chips differ in size.
        if (chip < 0.28 + 0.1 * id) {
            const Rgba stones[] = {hex("#d8d3c6"), hex("#3b3a38"), hex("#9b8a72"), hex("#b9b4aa"), hex("#5d4d3e")};
            // The same id picks the stone: 0.5 gives index 2, the third colour. The remainder
            // keeps the index valid should the id be exactly 1.
            c = stones[static_cast<int>(id * 5) % 5];
        }
        const double k = 0.92 + 0.16 * (wear - 0.5) + 0.03 * grain(u, v, 83);
        return scaled(c, k);
    });
    return img;
}

Image ceiling() {
    // 2 × 2 mineral-fibre ceiling panels in a metal grid; one panel has a water stain.
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        const double pu = u * 2, pv = v * 2;
        const int ix = static_cast<int>(pu), iy = static_cast<int>(pv);
        const double fx = pu - ix, fy = pv - iy;
        const double edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
        // A panel is 128 pixels wide, so this is about 2 pixels per side and 4 for a whole bar.
        if (edge < 0.015) return scaled(hex("#c9c9c4"), 0.9 + 0.05 * fbm(u, v, 8, 2, 91));
        const double fissure = ridged(u, v, 16, 2, 92);
        double k = 0.93 + 0.02 * grain(u, v, 93) - (fissure > 0.95 ? 0.2 : 0.0);
        k *= 0.96 + 0.04 * clamp01(edge / 0.04);
        Rgba c = hex("#dcdad2");
        if (ix == 1 && iy == 0) {
            // Noise shifts the radius by up to 0.06 either way, making the outline uneven. The
            // stain still ends before the metal bar: 0.55 + 0.32 + 0.06 + 0.015 is 0.945, and the
            // bar starts at 0.985.
            const double r = std::hypot(fx - 0.45, fy - 0.55) + 0.12 * (fbm(u, v, 4, 3, 94) - 0.5);
            // The tint strengthens outwards, from 0.15 in the centre to 0.5 at the rim. The darker
            // ring goes on afterwards, over its outer edge.
            if (r < 0.32) c = mix(c, hex("#b59a6a"), 0.35 * clamp01(r / 0.32) + 0.15);
            if (std::abs(r - 0.32) < 0.015) c = mix(c, hex("#8a6a3a"), 0.6);
        }
        return scaled(c, k);
    });
    return img;
}

Image metal() {
    // Brushed steel: fine streaks along u, a few scratches and smudges.
    Image img(kSize, kSize);
    img.shade([](double u, double v) {
        const double streak = fbmStretched(u, v, 2, 256, 2, 101);
        const double smudge = fbm(u, v, 3, 3, 102);
        const double k = 0.62 + 0.16 * (streak - 0.5) - 0.1 * std::max(0.0, smudge - 0.55) + 0.02 * grain(u, v, 103);
        return scaled(hex("#a9b0b6"), k);
    });
    Rng rng("metal scratches");
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(10, kSize - 10), y = rng.range(10, kSize - 10);
        // The angle is in radians, so scratches stay within about 29 degrees of the brushing
        // direction.
        const double a = rng.range(-0.5, 0.5), len = rng.range(15, 60);
        const double x2 = x + std::cos(a) * len, y2 = y + std::sin(a) * len;
        img.fill([&](double px, double py) { return sdSegment(px, py, x, y, x2, y2, 0.35); }, withAlpha(hex("#d8dde2"), 0.6));
    }
    return img;
}

// Touch buttons: a translucent dark disc with a light ring and an icon.
Image buttonBase() {
    constexpr int n = 128;
    Image img(n, n);
    img.fill([](double x, double y) { return sdCircle(x, y, 64, 64, 58); }, withAlpha(hex("#101114"), 0.55));
    // Taking abs of the distance and subtracting 2.5 turns a filled shape into an outline 5 pixels
    // wide, here from radius 53.5 to 58.5, which covers the disc's edge at 58. The icons below
    // reuse this trick.
    img.fill([](double x, double y) { return std::abs(sdCircle(x, y, 64, 64, 56)) - 2.5; }, withAlpha(hex("#e8e4da"), 0.9));
    return img;
}

const Rgba kIcon = withAlpha(hex("#f2efe8"), 0.95);

// The width w is half the line's thickness: 4.5 draws a bar 9 pixels wide.
void segment(Image& img, double ax, double ay, double bx, double by, double w) {
    img.fill([&](double x, double y) { return sdSegment(x, y, ax, ay, bx, by, w); }, kIcon);
}

Image buttonDoor() {
    Image img = buttonBase();
    img.fill([](double x, double y) { return std::abs(sdRoundRect(x, y, 64, 66, 20, 32, 2)) - 2.5; }, kIcon);
    img.fill([](double x, double y) { return sdCircle(x, y, 74, 68, 4); }, kIcon);
    return img;
}

Image buttonSprint() {
    Image img = buttonBase();
    // The offsets place two equal chevrons side by side, spanning x 34 to 56 and 58 to 80 before
    // line thickness.
    for (double dx : {-14.0, 10.0}) {
        segment(img, 48 + dx, 40, 70 + dx, 64, 4.5);
        segment(img, 70 + dx, 64, 48 + dx, 88, 4.5);
    }
    return img;
}

Image buttonStand() {
    Image img = buttonBase();
    img.fill([](double x, double y) { return sdCircle(x, y, 64, 34, 8); }, kIcon);
    // The limbs hang on this line: both arms start at (64, 52) and both legs at its lower end, so
    // moving the body means moving those points too.
    segment(img, 64, 46, 64, 74, 5);
    segment(img, 64, 52, 48, 66, 4);
    segment(img, 64, 52, 80, 66, 4);
    segment(img, 64, 74, 54, 98, 4.5);
    segment(img, 64, 74, 74, 98, 4.5);
    return img;
}

Image buttonCrouch() {
    Image img = buttonBase();
    img.fill([](double x, double y) { return sdCircle(x, y, 58, 50, 8); }, kIcon);
    segment(img, 60, 60, 70, 78, 5);
    segment(img, 62, 64, 78, 70, 4);
    // The hip at (70, 78) joins torso and both legs, and this leg bends at a knee at (52, 84),
    // where the next segment picks it up.
    segment(img, 70, 78, 52, 84, 4.5);
    segment(img, 52, 84, 60, 98, 4.5);
    segment(img, 70, 78, 84, 96, 4.5);
    return img;
}

Image buttonJump() {
    Image img = buttonBase();
    segment(img, 64, 34, 64, 92, 5);
    segment(img, 64, 34, 44, 56, 5);
    segment(img, 64, 34, 84, 56, 5);
    return img;
}

// Fire: a crosshair, a ring with four ticks and a centre dot.
Image buttonFire() {
    Image img = buttonBase();
    img.fill([](double x, double y) { return std::abs(sdCircle(x, y, 64, 64, 24)) - 3; }, kIcon);
    // Each tick runs from 34 down to 18 pixels from the centre, so it crosses the ring at 24 and
    // stops clear of the dot.
    segment(img, 64, 30, 64, 46, 4);
    segment(img, 64, 82, 64, 98, 4);
    segment(img, 30, 64, 46, 64, 4);
    segment(img, 82, 64, 98, 64, 4);
    img.fill([](double x, double y) { return sdCircle(x, y, 64, 64, 5); }, kIcon);
    return img;
}

// Switch weapon: two arrows chasing each other.
// A steering wheel: rim, hub and three spokes (left, right, down).
Image buttonVehicle() {
    Image img = buttonBase();
    img.fill([](double x, double y) { return std::abs(sdCircle(x, y, 64, 64, 30)) - 4; }, kIcon);
    img.fill([](double x, double y) { return sdCircle(x, y, 64, 64, 8); }, kIcon);
    // The spokes end about 28 pixels from the centre, inside the rim's band of 26 to 34, so no gap
    // shows.
    segment(img, 36, 60, 92, 60, 4);
    segment(img, 64, 64, 64, 92, 4);
    return img;
}

Image buttonSwitch() {
    Image img = buttonBase();
    segment(img, 40, 50, 88, 50, 4.5);
    segment(img, 88, 50, 76, 38, 4.5);
    // The second arrow is the first turned half round about (64, 64): (88, 50) becomes (40, 78).
    // Keep the pair matched when changing either.
    segment(img, 88, 78, 40, 78, 4.5);
    segment(img, 40, 78, 52, 90, 4.5);
    return img;
}

}  // namespace

const std::vector<TextureRecipe>& textureRecipes() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid. The entries only name the makers; no image is painted until a caller invokes
    // one.
    static const std::vector<TextureRecipe> recipes = {
        {"concrete", "grey value-noise fBm, per-pixel grain, cellular pores and low stains", concrete},
        {"plaster", "pale green-grey wall plaster: blotch fBm, grain, dirt and ridged-noise hairline cracks", plaster},
        {"wood", "four floor boards: warped sine rings over stretched noise, seams and butt joints", wood},
        {"tiles", "4 x 4 glazed wall tiles: per-tile tone, grout with dirt, bevels, a cracked tile", tiles},
        {"paper", "off-white paper: stretched-noise fibres, blotches and grain", paper},
        {"rust", "rusted steel: orange-brown fBm, flakes of bare steel, cellular pits", rust},
        {"floor", "terrazzo floor: cellular stone chips in a grey binder, worn patches", floor},
        {"ceiling", "2 x 2 mineral-fibre ceiling panels in a metal grid, fissures, a water stain", ceiling},
        {"door_wood", "dark stained door veneer: vertical warped-sine grain, wear", doorWood},
        {"metal", "brushed steel: streak noise along one axis, smudges and light scratches", metal},
        {"button_door", "touch button: translucent disc, light ring, door icon (drawn shapes)", buttonDoor},
        {"button_sprint", "touch button: disc and ring, double chevron", buttonSprint},
        {"button_stand", "touch button: disc and ring, standing figure", buttonStand},
        {"button_crouch", "touch button: disc and ring, crouching figure", buttonCrouch},
        {"button_jump", "touch button: disc and ring, up arrow", buttonJump},
        {"button_fire", "touch button: disc and ring, crosshair", buttonFire},
        {"button_switch", "touch button: disc and ring, two arrows chasing each other", buttonSwitch},
        {"button_vehicle", "touch button: disc and ring, steering wheel", buttonVehicle},
        {"card_atlas", "card atlas, 1024 x 1024: paper, a lattice back, the four suits and court figures drawn from distance fields, index characters in our stroke letters", cardAtlas},
        {"card_player_wins", "card table banner, 512 x 128: YOU WIN in our stroke letters on a dark rounded plate", cardPlayerWins},
        {"card_dealer_wins", "card table banner, 512 x 128: DEALER WINS in our stroke letters on a dark rounded plate", cardDealerWins},
        {"card_tie", "card table banner, 512 x 128: PUSH in our stroke letters on a dark rounded plate", cardTie},
    };
    return recipes;
}

}  // namespace assetgen
