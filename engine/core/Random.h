#pragma once
#include <cstdint>

namespace shadeon {

// The engine's seedable generator (xoshiro128**): the same seed gives the same sequence on every
// platform, which keeps runs reproducible.
class Random {
public:
    explicit Random(uint64_t seed = 0) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // A whole number in [min, max); returns min when max <= min.
    int rangeInt(int min, int max);
    // A float in [min, max] (both ends included).
    float rangeFloat(float min, float max);
    // A float in [0, 1].
    float value();

    uint32_t nextUInt();

private:
    uint32_t s_[4];
};

}  // namespace shadeon
