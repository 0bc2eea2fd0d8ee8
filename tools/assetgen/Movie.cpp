#include "Movie.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Lightning brightness over the frames: a double flash around kMovieFlashFrame.
double flash(int i) {
    const double a = std::exp(-std::pow((i - kMovieFlashFrame) / 1.2, 2));
    const double b = 0.6 * std::exp(-std::pow((i - kMovieFlashFrame - 4) / 1.0, 2));
    return a + b;
}

bool inBuilding(double x, double y) {
    // Main block, a tower with a pointed roof, a lower wing.
    if (x > 70 && x < 250 && y > 88) return true;
    if (x > 140 && x < 180 && y > 58) return true;
    if (x >= 140 && x <= 180 && y > 38 + std::abs(x - 160)) return true;
    if (x > 40 && x < 72 && y > 112) return true;
    return false;
}

}  // namespace

Image movieFrame(int index) {
    const double t = index / static_cast<double>(kMovieFps);
    const double f = flash(index);
    const double fade = clamp01((kMovieFrames - 1 - index) / 8.0);  // the last frames go dark
    Image img(kMovieWidth, kMovieHeight);
    img.shade([&](double u, double v) {
        const double x = u * kMovieWidth, y = v * kMovieHeight;
        // Sky: deep blue to black, clouds drifting, the lightning lighting them.
        const double cloud = fbm(u * 0.5 + t * 0.02, v * 0.5, 4, 5, 301);
        Rgba c = mix(hex("#141c2c"), hex("#04060a"), v);
        c = mix(c, hex("#2a3346"), clamp01((cloud - 0.45) * 2) * 0.6);
        c = mix(c, hex("#c8d0e8"), clamp01(f * (0.5 + cloud)));
        // The moon behind the clouds.
        const double moon = std::hypot(x - 268, y - 34);
        if (moon < 13) c = mix(c, hex("#d8d6c6"), clamp01(1.2 - cloud));
        else c = mix(c, hex("#5a6070"), 0.5 * std::exp(-(moon - 13) / 14) * (1 - cloud));
        // Ground.
        if (y > 150) c = mix(hex("#080a0c"), hex("#1a1e22"), f * 0.6);
        // The school, a silhouette with a rim of light in the flash.
        if (inBuilding(x, y)) {
            c = mix(hex("#07080a"), hex("#3a4050"), f * 0.8);
            const bool row = (static_cast<int>(y) - 96) % 22 < 10 && y > 96 && y < 146;
            const bool col = (static_cast<int>(x) - 80) % 20 < 10 && x > 80 && x < 240;
            if (row && col) {
                const int wx = (static_cast<int>(x) - 80) / 20, wy = (static_cast<int>(y) - 96) / 22;
                c = mix(hex("#101318"), hex("#7b8aa8"), f);
                if (wx == 5 && wy == 1) {
                    // The one lit window, flickering, with a pale figure, then out.
                    const double on = index < 40 ? 0.8 + 0.2 * latticeHash(index, 0, 302) : 0.0;
                    c = mix(c, hex("#e0b860"), on);
                    const double fx = x - (80 + 5 * 20 + 5), fy = y - (96 + 22 + 6);
                    if (index >= 24 && index < 40 && fx * fx / 9 + fy * fy / 25 < 1) c = hex("#f2efe6");
                }
            }
        }
        // Rain: thin slanted streaks falling with time.
        const double ru = u + v * 0.18, rv = v - t * 1.7;
        const double streak = valueNoise(ru, rv * 0.08, 160, 6, 303);
        if (streak > 0.86) c = mix(c, hex("#8a96b0"), (streak - 0.86) * 3);
        return scaled(c, fade);
    });
    return img;
}

}  // namespace assetgen
