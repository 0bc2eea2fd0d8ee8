#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

namespace assetgen {

// A small seeded generator (SplitMix64). Every asset draws from its own stream, so adding an
// asset never changes another one; no standard distribution is used, as their results differ
// between standard libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    Rng(std::string_view name, std::uint64_t salt = 0) : state_(hashName(name) ^ (salt * 0x9E3779B97F4A7C15ull)) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // A whole number in [lo, hi).
    int below(int lo, int hi) { return lo + static_cast<int>(uniform() * (hi - lo)); }
    // Roughly normal (sum of four uniforms), mean 0, deviation 1.
    double gauss() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }

    static std::uint64_t hashName(std::string_view name) {
        std::uint64_t h = 1469598103934665603ull;
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h;
    }

private:
    std::uint64_t state_;
};

// A hash of lattice coordinates to [0, 1): the basis of the noise functions.
inline double latticeHash(int x, int y, std::uint64_t seed) {
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x8CB92BA72F3D8DD7ull) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xD6E8FEB86659FD93ull);
    h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93ull;
    h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace assetgen
