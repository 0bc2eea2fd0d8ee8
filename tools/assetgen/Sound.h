#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Rng.h"

namespace assetgen {

// A mono sound being made: samples in -1..1 at `rate`.
struct Sound {
    int rate = 22050;
    std::vector<float> samples;

    Sound(double seconds, int sampleRate = 22050);
    std::size_t size() const { return samples.size(); }
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    // Adds `other` (same rate) starting at `at` seconds, scaled by `gain`.
    void mixIn(const Sound& other, double at, double gain = 1);
    // Scales so the highest peak is `peak` (0..1).
    void normalise(double peak);
    // Fades the first and last `seconds` in and out (no click at either end).
    void fadeEdges(double seconds);
};

// A two-pole resonant filter (RBJ biquad), run sample by sample.
class Biquad {
public:
    static Biquad lowPass(double freq, double q, int rate);
    static Biquad highPass(double freq, double q, int rate);
    static Biquad bandPass(double freq, double q, int rate);
    float run(float x);
    void run(std::vector<float>& s) {
        for (float& v : s) v = run(v);
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Levels of a finished sound, for the tool's report.
struct SoundStats {
    double seconds = 0, peak = 0, rms = 0;
    std::size_t clipped = 0;  // samples at or beyond full scale
};
SoundStats measure(const Sound& s);

// 16-bit PCM WAV bytes.
std::vector<std::uint8_t> wavBytes(const Sound& s);
// Ogg Vorbis bytes (libvorbisenc, quality -0.1 … 1), with a fixed stream serial so the same
// sound gives the same bytes.
std::vector<std::uint8_t> oggBytes(const Sound& s, float quality, int serial);

}  // namespace assetgen
