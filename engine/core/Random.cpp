/*
 * Stretches a 64-bit seed into four 32-bit state words and steps them once per draw; the range
 * methods scale a draw to their bounds.
 */
#include "core/Random.h"

namespace shadeon {

namespace {
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    uint64_t x = seed;
    // The mix is one-to-one and x differs between the calls, so a and b are never both zero;
    // nextUInt could not leave an all-zero state.
    uint64_t a = splitMix(x), b = splitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::nextUInt() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::rangeInt(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int. With min 0 and max 10, a draw of 2^31
    // gives 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noting.
    const uint64_t r = (static_cast<uint64_t>(nextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive of 1.0.
    return static_cast<float>(nextUInt() % 16777217u) / 16777216.0f;
}

float Random::rangeFloat(float min, float max) { return min + (max - min) * value(); }

}  // namespace shadeon
