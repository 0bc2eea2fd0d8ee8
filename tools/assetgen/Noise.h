#pragma once
#include <cstdint>

namespace assetgen {

// Tileable noise over the unit square:
// x and y run over [0, 1) for one tile, and `cells` lattice cells span the tile, so the result
// wraps seamlessly at the tile's edges.

// Smooth value noise in [0, 1).
double valueNoise(double x, double y, int cells, std::uint64_t seed);
// The same with different cell counts across and down (stretched grain, streaks).
double valueNoise(double x, double y, int cellsX, int cellsY, std::uint64_t seed);
// Fractal sum of stretched value noise.
double fbmStretched(double x, double y, int cellsX, int cellsY, int octaves, std::uint64_t seed);
// Fractal sum of value noise: octaves double the cell count and halve the weight; in [0, 1).
double fbm(double x, double y, int cells, int octaves, std::uint64_t seed, double gain = 0.5);
// Ridged fractal noise (thin bright lines where the noise crosses its middle): in [0, 1].
double ridged(double x, double y, int cells, int octaves, std::uint64_t seed);
// Distance to the nearest of one random point per cell, in cell units (0 at a point, about
// 0.5 to 1 between points), and the hash of that point's cell in `id`.
double cellular(double x, double y, int cells, std::uint64_t seed, double* id = nullptr);

}  // namespace assetgen
