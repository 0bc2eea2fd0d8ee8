/*
 * Makes repeating noise from hashed values on a grid. valueNoise blends the four grid corners
 * around a point; fbm, fbmStretched and ridged add up octaves of it, and cellular measures the
 * distance to the nearest scattered point. Grid indices are wrapped before hashing, so patterns
 * repeat with period 1 in x and y and tile without a seam. Cell counts must be positive.
 */
#include "Noise.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"

namespace assetgen {

namespace {

// The remainder of a negative number is negative in C++, hence the second step: wrap(-1, 8) goes
// from -1 to 7.
int wrap(int i, int n) { return ((i % n) + n) % n; }
// The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

double valueNoise(double x, double y, int cells, std::uint64_t seed) { return valueNoise(x, y, cells, cells, seed); }

double fbmStretched(double x, double y, int cellsX, int cellsY, int octaves, std::uint64_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cell counts, which keeps them whole and the result tiling, and
        // shifts the seed so the layers differ. At least one octave is needed, or total stays 0
        // and the division has no valid result.
        sum += weight * valueNoise(x, y, cellsX << o, cellsY << o, seed + static_cast<std::uint64_t>(o) * 7919);
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

double valueNoise(double x, double y, int cellsX, int cellsY, std::uint64_t seed) {
    const double fx = x * cellsX, fy = y * cellsY;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = smooth(fx - ix), ty = smooth(fy - iy);
    const int x0 = wrap(ix, cellsX), x1 = wrap(ix + 1, cellsX), y0 = wrap(iy, cellsY), y1 = wrap(iy + 1, cellsY);
    const double a = latticeHash(x0, y0, seed), b = latticeHash(x1, y0, seed);
    const double c = latticeHash(x0, y1, seed), d = latticeHash(x1, y1, seed);
    // Blends along x on the upper and lower grid rows, then between the two rows along y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, int cells, int octaves, std::uint64_t seed, double gain) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * valueNoise(x, y, cells << o, seed + static_cast<std::uint64_t>(o) * 7919);
        total += weight;
        weight *= gain;
    }
    // Dividing by the summed weights keeps the range of a single octave whatever the gain; two
    // octaves at gain 0.5 divide by 1.5.
    return sum / total;
}

double ridged(double x, double y, int cells, int octaves, std::uint64_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const double n = valueNoise(x, y, cells << o, seed + static_cast<std::uint64_t>(o) * 104729);
        // Folds the noise about its middle: 0.5 becomes the crest at 1, 0.75 gives 0.5, and 0 and
        // 1 both give 0.
        sum += weight * (1.0 - std::abs(2.0 * n - 1.0));
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

double cellular(double x, double y, int cells, std::uint64_t seed, double* id) {
    const double fx = x * cells, fy = y * cells;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    double best = 1e9, bestId = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = wrap(ix + dx, cells), cy = wrap(iy + dy, cells);
            // The hash uses the wrapped cell but the position uses the unwrapped one, so a point
            // across the border is measured at its nearby copy. Distances are in cells, not in
            // units of x and y.
            const double px = ix + dx + latticeHash(cx, cy, seed), py = iy + dy + latticeHash(cx, cy, seed + 1);
            const double d = std::hypot(px - fx, py - fy);
            if (d < best) {
                best = d;
                // A third seed gives the winning cell a value independent of its point's position,
                // the same for all samples nearest that point.
                bestId = latticeHash(cx, cy, seed + 2);
            }
        }
    }
    if (id) *id = bestId;
    return best;
}

}  // namespace assetgen
