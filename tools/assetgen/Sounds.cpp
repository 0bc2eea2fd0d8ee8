/*
 * Synthesises the door, scream, weather, phone, bell, interface and gun sounds from sines, noise
 * and filters, and lists them as recipes. A generator receives its recipe, builds layers with
 * helpers such as creak, thud, click and voice, and mixes them into a buffer of the recipe's
 * length. Most then add reverb, set the peak and fade the edges, in that order, because reverb
 * changes the level and its tail is cut at the buffer's end. Random draws come from an Rng seeded
 * with the recipe's name, so renaming a recipe or reordering draws alters its sound.
 */
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

// Buffers and filters here all use this rate, and mixIn relies on that because it does not
// resample.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * M_PI;

// A slowly wandering value in [-1, 1] (smoothed random steps), for jitter and swells.
class Wander {
public:
    // `rate` is the number of new targets per second: 9 gives one every 2450 samples. The Rng is
    // held by reference and shared with the caller, so it must outlive this object, and the draws
    // of both interleave.
    Wander(Rng& rng, double rate) : rng_(rng), step_(rate / kRate) { a_ = rng_.range(-1, 1), b_ = rng_.range(-1, 1); }
    double next() {
        t_ += step_;
        // Subtracting 1 rather than resetting to 0 keeps the remainder, so the pace does not
        // drift.
        if (t_ >= 1) t_ -= 1, a_ = b_, b_ = rng_.range(-1, 1);
        // The curve is flat at both ends, so the value passes each target without a kink.
        const double s = t_ * t_ * (3 - 2 * t_);
        return a_ + (b_ - a_) * s;
    }

private:
    Rng& rng_;
    double step_, t_ = 0, a_, b_;
};

// Small room reverb (four combs into two all-passes), mixed in place.
void reverb(Sound& s, double wet, double size) {
    // Delay lengths in samples, scaled by `size`. The comb lengths are primes, so their echoes
    // seldom coincide; at size 1 they last about 25 to 31 ms.
    const int combLen[4] = {557, 593, 641, 677}, apLen[2] = {225, 341};
    std::vector<float> out(s.size(), 0.0f);
    for (int c = 0; c < 4; ++c) {
        // `size` must leave at least one sample here, since pos wraps modulo n.
        const std::size_t n = static_cast<std::size_t>(combLen[c] * size);
        std::vector<float> buf(n, 0.0f);
        std::size_t pos = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float y = buf[pos];
            // The old value is read before this write, which makes the delay exactly n samples.
            // Each trip keeps 78 percent, so an echo falls by 60 dB after about 28 trips, roughly
            // 0.7 s for the shortest comb at size 1.
            buf[pos] = s.samples[i] + y * 0.78f;
            pos = (pos + 1) % n;
            out[i] += y * 0.25f;
        }
    }
    // Unlike the combs, which all read the dry sound and are summed, these two run in series: the
    // second takes what the first left in `out`.
    for (int a = 0; a < 2; ++a) {
        const std::size_t n = static_cast<std::size_t>(apLen[a] * size);
        std::vector<float> buf(n, 0.0f);
        std::size_t pos = 0;
        for (float& v : out) {
            const float b = buf[pos];
            const float y = -v + b;
            buf[pos] = v + b * 0.5f;
            pos = (pos + 1) % n;
            v = y;
        }
    }
    // The output keeps the input's length, so a tail still sounding at the end is cut off there.
    // Callers fade the edges afterwards to hide it.
    for (std::size_t i = 0; i < s.size(); ++i) s.samples[i] = static_cast<float>(s.samples[i] * (1 - wet) + out[i] * wet);
}

void softClip(Sound& s, double drive) {
    // Dividing by tanh(drive) maps an input of 1 to 1 while quieter parts are lifted: with drive
    // 2, 0.5 becomes about 0.79. Drive must not be zero.
    for (float& v : s.samples) v = static_cast<float>(std::tanh(v * drive) / std::tanh(drive));
}

// Wood creaking: stick-slip impulses at a wandering rate ringing the door's body resonances.
void creak(Sound& s, Rng& rng, double at, double dur, double rate0, double rate1, double body, double gain) {
    // Holds the bare impulses; the resonances are applied to them in a second pass.
    Sound imp(dur, kRate);
    Wander jitter(rng, 9), swell(rng, 5);
    double phase = 0;
    for (std::size_t i = 0; i < imp.size(); ++i) {
        const double x = static_cast<double>(i) / imp.size();
        // The rate slides from rate0 to rate1 over the creak, with up to 25 percent of jitter
        // either way.
        const double rate = (rate0 + (rate1 - rate0) * x) * (1 + 0.25 * jitter.next());
        phase += rate / kRate;
        // One impulse fires each time the phase passes a whole turn: at a steady 35 Hz that is
        // every 630 samples.
        if (phase >= 1) {
            phase -= std::floor(phase);
            const double env = std::pow(std::sin(M_PI * x), 0.6) * (0.65 + 0.35 * swell.next());
            imp.samples[i] = static_cast<float>(env * rng.range(0.6, 1.0));
        }
        // A faint noise bed between the impulses, shaped to start at nothing and die away again.
        // It is added after the impulse assignment, which would otherwise overwrite it.
        imp.samples[i] += static_cast<float>(0.02 * rng.range(-1, 1) * std::sin(M_PI * x));
    }
    // The ratios are not whole numbers, so the resonances sound like a solid body rather than a
    // musical note. Higher ones are weighted lower.
    const std::array<double, 4> freqs = {body, body * 2.3, body * 4.1, body * 6.7};
    const std::array<double, 4> weights = {1.0, 0.7, 0.45, 0.25};
    Sound rung(dur, kRate);
    for (int k = 0; k < 4; ++k) {
        // A new filter for each resonance starts with empty history, and all four are fed the same
        // impulses in parallel.
        Biquad f = Biquad::bandPass(freqs[k], 14, kRate);
        for (std::size_t i = 0; i < imp.size(); ++i) rung.samples[i] += static_cast<float>(weights[k] * f.run(imp.samples[i]));
    }
    s.mixIn(rung, at, gain);
}

// A heavy low knock: a falling sine and a dull noise burst.
void thud(Sound& s, Rng& rng, double at, double freq, double decay, double gain) {
    // Six decay times bring the sine down to about 0.25 percent, so little is lost at the cut; a
    // decay of 0.07 gives 0.42 s.
    Sound t(std::min(1.0, decay * 6), kRate);
    Biquad lp = Biquad::lowPass(400, 0.7, kRate);
    double phase = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double x = static_cast<double>(i) / kRate;
        // The pitch starts at 2.2 times `freq` and settles within a few times 15 ms. Summing the
        // phase step by step keeps the sine continuous while the frequency moves.
        phase += freq * (1 + 1.2 * std::exp(-x / 0.015)) / kRate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-x / decay);
        // The low-pass removes most of the noise's energy, which the 2.5 partly makes up for. The
        // burst fades in 25 ms, well before a longer body does.
        const double burst = lp.run(static_cast<float>(rng.range(-1, 1))) * std::exp(-x / 0.025) * 2.5;
        t.samples[i] = static_cast<float>(body + burst);
    }
    s.mixIn(t, at, gain);
}

// A small metallic click: a few milliseconds of noise ringing two high resonances.
void click(Sound& s, Rng& rng, double at, double freq, double gain) {
    Sound c(0.08, kRate);
    Biquad a = Biquad::bandPass(freq, 18, kRate), b = Biquad::bandPass(freq * 1.73, 20, kRate);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const double x = static_cast<double>(i) / kRate;
        // The filters are struck by 4 ms of noise and then fed zeros, so the rest of the sound is
        // their own ringing. The Rng is drawn from only during those 4 ms.
        const float n = static_cast<float>(x < 0.004 ? rng.range(-1, 1) : 0.0);
        c.samples[i] = static_cast<float>((a.run(n) + 0.6 * b.run(n)) * 3);
    }
    s.mixIn(c, at, gain);
}

// Maps the low 16 bits of the name's hash to a factor in [0.85, 1.15). The whole recipe name goes
// in, so the opening and closing sounds of one door can differ in pitch.
double pitchOf(const SoundRecipe& r) {
    // Each door of the showcase gets its own pitch, from its name.
    return 0.85 + 0.3 * latticeHash(static_cast<int>(Rng::hashName(r.name) & 0xFFFF), 7, 401);
}

Sound doorOpening(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    const double p = pitchOf(r);
    click(s, rng, 0.01, 2400 * p, 0.12);
    // The creak quickens from 35 to 110 impulses a second before scaling by p. It ends at 0.92 s,
    // which leaves 0.08 s of a one-second recipe for the reverb.
    creak(s, rng, 0.06, 0.86, 35 * p, 110 * p, 420 * p, 0.9);
    reverb(s, 0.2, 1.0);
    s.normalise(0.7);
    s.fadeEdges(0.003);
    return s;
}

Sound doorClosing(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    const double p = pitchOf(r);
    // The rates run the other way from the opening sound, so the creak slows down as the door
    // shuts.
    creak(s, rng, 0.02, 0.9, 120 * p, 30 * p, 380 * p, 0.9);
    reverb(s, 0.2, 1.0);
    s.normalise(0.65);
    s.fadeEdges(0.003);
    return s;
}

Sound doorOpened(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    const double p = pitchOf(r);
    thud(s, rng, 0.0, 95 * p, 0.07, 0.5);
    creak(s, rng, 0.02, 0.3, 25 * p, 15 * p, 460 * p, 0.35);
    reverb(s, 0.3, 1.2);
    s.normalise(0.55);
    s.fadeEdges(0.003);
    return s;
}

Sound doorClosed(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    const double p = pitchOf(r);
    // The knock lands first and the latch follows 35 ms later. The peak of 0.85 set below is the
    // highest among the door sounds.
    thud(s, rng, 0.0, 70 * p, 0.12, 1.0);
    click(s, rng, 0.035, 2000 * p, 0.6);
    reverb(s, 0.3, 1.3);
    s.normalise(0.85);
    s.fadeEdges(0.003);
    return s;
}

Sound doorLocked(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    const double p = pitchOf(r);
    // The handle rattles against the latch three times.
    for (double at : {0.0, 0.13, 0.25}) {
        // Only this first click varies in pitch, by up to 5 percent, so the three rattles are not
        // identical. The knock follows after 10 ms and the second click after 20 ms.
        click(s, rng, at, 1800 * p * rng.range(0.95, 1.05), 0.8);
        click(s, rng, at + 0.02, 3300 * p, 0.4);
        thud(s, rng, at + 0.01, 140 * p, 0.03, 0.35);
    }
    reverb(s, 0.25, 0.9);
    s.normalise(0.7);
    s.fadeEdges(0.003);
    return s;
}

// A voice: band-limited harmonics of a gliding, trembling pitch through three vowel formants,
// with breath noise.
struct Voice {
    // These have no defaults, so a Voice is written with its three pitches first, as in Voice{700,
    // 1050, 620}.
    double f0a, f0b, f0c;           // pitch at start, middle and end [Hz]
    double vibrato = 0.04;          // relative depth
    double formants[3] = {850, 1250, 2600};
    double breath = 0.25;
    // Seconds. voice() divides by both, so neither may be zero.
    double attack = 0.04, release = 0.35;
};

// Builds a buzz from harmonics of the gliding pitch, sends it and the breath noise through the
// formant filters, and shapes the sum with one envelope.
Sound voice(Rng& rng, double seconds, const Voice& v) {
    Sound s(seconds, kRate);
    Wander jitter(rng, 30), tremble(rng, 7);
    std::array<Biquad, 3> formant = {Biquad::bandPass(v.formants[0], 6, kRate), Biquad::bandPass(v.formants[1], 8, kRate),
                                     Biquad::bandPass(v.formants[2], 10, kRate)};
    // Copied before either set has run, so buzz and breath go through equal filters with separate
    // histories.
    std::array<Biquad, 3> breathF = formant;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, x = t / seconds;
        // Two straight lines meeting at the middle: for pitches 700, 1050 and 620, a quarter of
        // the way in gives 875 Hz.
        const double glide = x < 0.5 ? v.f0a + (v.f0b - v.f0a) * (x * 2) : v.f0b + (v.f0c - v.f0b) * (x * 2 - 1);
        const double f0 = glide * (1 + v.vibrato * std::sin(kTwoPi * 5.5 * t) + 0.015 * jitter.next());
        phase += f0 / kRate;
        // Dropping whole turns does not change any harmonic, because k is a whole number, and it
        // keeps the phase small and precise.
        phase -= std::floor(phase);
        double src = 0;
        // Weights of 1/k give a sawtooth-like buzz. Stopping below 10000 Hz stays under half the
        // sample rate, so no harmonic folds back as a false tone: 700 Hz gets 14 harmonics, 1050
        // Hz gets 9.
        for (int k = 1; k * f0 < 10000 && k < 40; ++k) src += std::sin(kTwoPi * phase * k) / k;
        // Linear ramps up over `attack` and down over `release`, with a slow tremble of up to 15
        // percent either way around 0.85.
        const double env = std::min(1.0, t / v.attack) * std::min(1.0, (seconds - t) / v.release) * (0.85 + 0.15 * tremble.next());
        const float n = static_cast<float>(rng.range(-1, 1) * v.breath);
        double out = 0;
        const double w[3] = {1.0, 0.8, 0.45};
        for (int k = 0; k < 3; ++k) out += w[k] * (formant[k].run(static_cast<float>(src)) + breathF[k].run(n) * 2);
        s.samples[i] = static_cast<float>(out * env);
    }
    return s;
}

Sound ghostScream(const SoundRecipe& r) {
    Rng rng(r.name);
    // The first scream's voice, which also serves a name not matched below. Assigning a new Voice
    // resets the fields not set after it to their defaults.
    Voice v{700, 1050, 620};
    if (r.name == "ghost_scream_2") v = Voice{900, 820, 1150}, v.vibrato = 0.07, v.formants[0] = 600, v.formants[1] = 1800;
    if (r.name == "ghost_scream_3") v = Voice{1150, 900, 480}, v.formants[0] = 750, v.formants[1] = 1100, v.breath = 0.4;
    // The voice stops 50 ms early to leave room for some reverb.
    Sound s = voice(rng, r.seconds - 0.05, v);
    Sound out(r.seconds, kRate);
    out.mixIn(s, 0.0);
    softClip(out, 2.0);
    reverb(out, 0.3, 1.4);
    out.normalise(0.8);
    out.fadeEdges(0.004);
    return out;
}

Sound farScream(const SoundRecipe& r) {
    Rng rng(r.name);
    Voice v{650, 980, 540};
    v.release = 0.6;
    Sound s = voice(rng, 1.5, v);
    // Dulling the scream before the long, mostly wet reverb makes it seem distant. The voice ends
    // at 1.55 s, so the tail has nearly a second of the 2.5 s recipe.
    Biquad lp = Biquad::lowPass(1400, 0.7, kRate);
    lp.run(s.samples);
    Sound out(r.seconds, kRate);
    out.mixIn(s, 0.05);
    reverb(out, 0.6, 2.2);
    out.normalise(0.45);
    out.fadeEdges(0.01);
    return out;
}

Sound jumpScareHit(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    // A cluster of detuned low strings, a falling boom and a crash of noise, all at once.
    const double cluster[] = {98, 103.8, 110, 146.8, 155.6, 196, 207.7};
    Biquad hp = Biquad::highPass(1500, 0.7, kRate);
    double boomPhase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        // Each string gets its harmonics up to 6000 Hz, 61 of them for the 98 Hz one. Adding k to
        // the phase staggers them so they do not all start together as one spike.
        for (double f : cluster)
            for (int k = 1; k * f < 6000; ++k) v += std::sin(kTwoPi * f * k * t + k) / k;
        v *= 0.12 * std::min(1.0, t / 0.006) * std::exp(-t / 0.35);
        // The boom drops from 165 Hz to 55 Hz, with the phase accumulated so that the falling
        // pitch stays smooth.
        boomPhase += 55 * (1 + 2 * std::exp(-t / 0.05)) / kRate;
        v += 0.9 * std::sin(kTwoPi * boomPhase) * std::exp(-t / 0.3);
        v += 0.5 * hp.run(static_cast<float>(rng.range(-1, 1))) * std::exp(-t / 0.12);
        s.samples[i] = static_cast<float>(v);
    }
    // Clipping comes before the reverb, so the three layers are squeezed together while the tail
    // is added undistorted.
    softClip(s, 1.8);
    reverb(s, 0.25, 1.5);
    s.normalise(0.9);
    s.fadeEdges(0.003);
    return s;
}

Sound jumpScareScream(const SoundRecipe& r) {
    Rng rng(r.name);
    Voice v{1250, 1500, 1100};
    v.vibrato = 0.09, v.breath = 0.6, v.attack = 0.01, v.formants[0] = 900, v.formants[1] = 2000, v.formants[2] = 3200;
    Sound s = voice(rng, r.seconds - 0.05, v);
    Sound out(r.seconds, kRate);
    out.mixIn(s, 0.0);
    softClip(out, 3.5);
    reverb(out, 0.25, 1.2);
    out.normalise(0.85);
    out.fadeEdges(0.003);
    return out;
}

Sound footstep(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    // The four footsteps share this code, and the seed from their names gives each its own pitch
    // and noise.
    const double p = rng.range(0.9, 1.1);
    thud(s, rng, 0.0, 85 * p, 0.025, 0.7);
    // The sole scuffing the floor.
    Sound scuff(0.07, kRate);
    // A low q lets a wide band through, so the scuff is heard as noise and not as a tone. It
    // starts 45 ms after the heel.
    Biquad bp = Biquad::bandPass(2200 * p, 1.2, kRate);
    for (std::size_t i = 0; i < scuff.size(); ++i) {
        const double x = static_cast<double>(i) / scuff.size();
        scuff.samples[i] = static_cast<float>(bp.run(static_cast<float>(rng.range(-1, 1))) * std::sin(M_PI * x));
    }
    s.mixIn(scuff, 0.045, 0.5);
    reverb(s, 0.25, 1.0);
    s.normalise(0.5);
    s.fadeEdges(0.003);
    return s;
}

// Filters a loop's noise as if it had been playing already, so its end flows into its start.
void filterLooped(std::vector<float>& loop, Biquad f) {
    // The output of this first pass is thrown away; it only brings the filter to the state it has
    // at the loop's end, so the second pass starts as if the loop had just repeated. The filter is
    // taken by value, so this stays local.
    for (float v : loop) f.run(v);
    for (float& v : loop) v = f.run(v);
}

Sound rain(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    // Steady hiss.
    std::vector<float> hiss(s.size());
    for (float& v : hiss) v = static_cast<float>(rng.range(-1, 1));
    filterLooped(hiss, Biquad::highPass(600, 0.5, kRate));
    filterLooped(hiss, Biquad::lowPass(5000, 0.5, kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s.samples[i] = hiss[i] * 0.25f;
    // Drops: short pitched ticks at random times, wrapped around the loop.
    for (int d = 0; d < 900; ++d) {
        const double at = rng.uniform() * r.seconds, f = rng.range(1800, 5200), g = rng.range(0.05, 0.3);
        // A drop lasts 264 samples, by which time its 3 ms decay has made it nearly silent.
        const std::size_t start = static_cast<std::size_t>(at * kRate), len = static_cast<std::size_t>(0.012 * kRate);
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The factor (1 - 8 * t) inside the phase lets the pitch sink by about a fifth over
            // the drop.
            const double v = g * std::sin(kTwoPi * f * (1 - 8 * t) * t) * std::exp(-t / 0.003);
            // The modulo carries a drop that runs past the end over to the start, keeping the loop
            // seamless.
            s.samples[(start + i) % s.size()] += static_cast<float>(v);
        }
    }
    // Only scaling follows. A reverb tail cut at the end or a fade at the edges would make the
    // seam audible.
    s.normalise(0.4);
    return s;
}

Sound thunder(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    Biquad hp = Biquad::highPass(800, 0.7, kRate);
    Biquad lp1 = Biquad::lowPass(140, 0.7, kRate), lp2 = Biquad::lowPass(90, 0.7, kRate);
    Wander bumps(rng, 4);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = static_cast<float>(rng.range(-1, 1));
        // The crack begins after 80 ms and fades with an 80 ms decay, using the same noise sample
        // that feeds the rumble.
        const double crack = t > 0.08 ? hp.run(n) * std::exp(-(t - 0.08) / 0.08) * 0.9 : 0.0;
        // Two low-passes in series leave little of the noise, hence the factor 9. The rumble
        // swells over 0.25 s and then fades slowly.
        const double roll = lp2.run(lp1.run(n)) * 9 * (0.6 + 0.4 * bumps.next()) * std::min(1.0, t / 0.25) *
                            std::exp(-t / 1.3);
        s.samples[i] = static_cast<float>(crack + roll);
    }
    reverb(s, 0.35, 2.0);
    s.normalise(0.8);
    s.fadeEdges(0.02);
    return s;
}

Sound phoneRing(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    // An old bell telephone: a hammer striking two bells twenty times a second, two rings.
    const double modes[] = {1100, 1660, 2630, 3410};
    const double decays[] = {0.25, 0.15, 0.08, 0.05};
    for (double ringStart : {0.1, 2.1}) {
        for (int k = 0; k < 24; ++k) {
            // 24 strikes at 50 ms spacing make a ring of about 1.2 s. A strike lasts 0.3 s, so up
            // to six overlap.
            const double at = ringStart + k / 20.0;
            // Odd strikes hit the second bell, tuned 6 percent higher.
            const double bell = (k % 2) ? 1.06 : 1.0;
            Sound strike(0.3, kRate);
            for (std::size_t i = 0; i < strike.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                double v = 0;
                for (int m = 0; m < 4; ++m) v += std::sin(kTwoPi * modes[m] * bell * t) * std::exp(-t / decays[m]) / (m + 1);
                strike.samples[i] = static_cast<float>(v);
            }
            s.mixIn(strike, at, 0.5);
        }
    }
    reverb(s, 0.2, 1.0);
    s.normalise(0.6);
    s.fadeEdges(0.005);
    return s;
}

// A tower bell tolled three times: each strike sounds the bell's partials (hum, prime, tierce,
// quint, nominal and above, slightly out of tune as cast bells are), the low ones ringing longest.
Sound bellToll(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    constexpr double strikeNote = 196;
    // The three tables are read with the same index, so they must stay the same length as the
    // loop's count of 8. The first partial, 98 Hz, rings longest at 3.2 s.
    const double ratios[] = {0.5, 1.0, 1.19, 1.51, 2.0, 2.52, 3.01, 4.07};
    const double decays[] = {3.2, 2.2, 1.6, 1.2, 1.1, 0.6, 0.4, 0.25};
    const double gains[] = {0.55, 0.7, 0.5, 0.25, 0.6, 0.3, 0.22, 0.15};
    for (double at : {0.05, 2.8, 5.55}) {
        // A strike rings until the end of the recipe, so the recipe must last longer than the
        // final start time of 5.55 s. Earlier strikes go on sounding under later ones.
        Sound strike(r.seconds - at, kRate);
        // Drawn once per toll and applied to all partials, so a toll shifts as a whole by at most
        // 0.2 percent.
        const double detune = 1 + rng.range(-0.002, 0.002);
        for (std::size_t i = 0; i < strike.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            double v = 0;
            for (int m = 0; m < 8; ++m)
                v += std::sin(kTwoPi * strikeNote * ratios[m] * detune * t) * std::exp(-t / decays[m]) * gains[m];
            // The clapper's knock in the first milliseconds.
            v += rng.range(-1, 1) * std::exp(-t / 0.004) * 0.4;
            strike.samples[i] = static_cast<float>(v);
        }
        s.mixIn(strike, at, 0.6);
    }
    reverb(s, 0.3, 2.0);
    s.normalise(0.7);
    s.fadeEdges(0.01);
    return s;
}

Sound uiClick(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    // The click's buffer is 80 ms but the recipe lasts 60 ms; mixIn drops the rest and the fade
    // softens the cut.
    click(s, rng, 0.002, 2600, 0.8);
    s.normalise(0.5);
    s.fadeEdges(0.002);
    return s;
}

// A shot: a sharp noise crack, a low body thump and a short room tail; `body` sets the calibre.
Sound gunShot(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    // The rifle's thump is 90 Hz with a 0.06 s decay and gain 0.8. Any other name gets 117 Hz,
    // 0.051 s and 0.56, which is higher, shorter and lighter.
    const double body = r.name == "rifle_shot" ? 1.0 : 0.7;
    Sound crack(0.12, kRate);
    Biquad hp = Biquad::highPass(900, 0.7, kRate), lp = Biquad::lowPass(5200, 0.7, kRate);
    for (std::size_t i = 0; i < crack.size(); ++i) {
        const double x = static_cast<double>(i) / kRate;
        // The two filters keep roughly 900 to 5200 Hz, and the 12 ms decay makes the noise a crack
        // rather than a hiss.
        crack.samples[i] = static_cast<float>(lp.run(hp.run(static_cast<float>(rng.range(-1, 1)))) * std::exp(-x / 0.012));
    }
    s.mixIn(crack, 0.001, 1.0);
    thud(s, rng, 0.001, 90 * (2 - body), 0.03 + 0.03 * body, 0.8 * body);
    // At size 0.4 the shortest comb delay is about 10 ms, which suggests a small room.
    reverb(s, 0.25, 0.4);
    softClip(s, 1.5);
    s.normalise(0.85);
    s.fadeEdges(0.003);
    return s;
}

// A magazine change: release click, the magazine sliding out and in, a seat knock, the bolt.
Sound gunReload(const SoundRecipe& r) {
    Rng rng(r.name);
    Sound s(r.seconds, kRate);
    click(s, rng, 0.02, 3100, 0.6);
    for (double at : {0.12, 0.48}) {
        Sound slide(0.14, kRate);
        Biquad bp = Biquad::bandPass(1800, 2, kRate);
        for (std::size_t i = 0; i < slide.size(); ++i) {
            const double x = static_cast<double>(i) / kRate;
            // The half sine starts and ends at zero over the 0.14 s slide, so the noise has no
            // hard edges.
            slide.samples[i] = static_cast<float>(bp.run(static_cast<float>(rng.range(-1, 1))) * std::sin(M_PI * x / 0.14));
        }
        s.mixIn(slide, at, 0.5);
    }
    // Falls 20 ms after the second slide ends at 0.62 s, with the catch clicking 20 ms later.
    thud(s, rng, 0.64, 160, 0.03, 0.7);
    click(s, rng, 0.66, 2400, 0.9);
    click(s, rng, 0.82, 1700, 0.8);
    click(s, rng, 0.9, 2900, 0.9);
    reverb(s, 0.15, 0.3);
    s.normalise(0.7);
    s.fadeEdges(0.003);
    return s;
}

}  // namespace

// Builds the list once, on the first call, and hands out the same vector afterwards.
const std::vector<SoundRecipe>& soundRecipes() {
    static const std::vector<SoundRecipe> recipes = [] {
        std::vector<SoundRecipe> list;
        // Adds five recipes per door by joining prefix, separator and action, as in door_opening
        // or single-opening. These names also seed the noise and the pitch.
        auto doorSet = [&](const std::string& prefix, const std::string& sep, const std::string& who) {
            list.push_back({prefix + sep + "opening", who + ": latch click, rising stick-slip creak through wood resonances", 1.0, false, doorOpening});
            list.push_back({prefix + sep + "opened", who + ": soft stop knock and a short creak", 1.0, false, doorOpened});
            list.push_back({prefix + sep + "closing", who + ": falling creak", 1.0, false, doorClosing});
            list.push_back({prefix + sep + "closed", who + ": low thud with a latch click", 1.0, false, doorClosed});
            list.push_back({prefix + sep + "locked", who + ": three handle rattles against the latch", 1.0, false, doorLocked});
        };
        doorSet("door", "_", "chapter doors");
        for (const char* d : {"single", "looped", "swing", "pivot", "reset", "key"})
            doorSet(d, "-", std::string("showcase door ") + d + " (own pitch)");
        list.push_back({"ghost_scream_1", "formant voice, rising then falling shriek, soft-clipped, reverb", 1.0, false, ghostScream});
        // ghostScream compares against this name and the next one to choose its voice, as gunShot
        // does with rifle_shot, so they must be changed together.
        list.push_back({"ghost_scream_2", "formant voice, wavering \"ee\" shriek", 1.0, false, ghostScream});
        list.push_back({"ghost_scream_3", "formant voice, falling wail with breath", 1.0, false, ghostScream});
        list.push_back({"far_scream", "formant scream, low-passed, long reverb: heard from afar", 2.5, false, farScream});
        list.push_back({"jump_scare_hit", "detuned low string cluster, falling boom, noise crash", 1.0, false, jumpScareHit});
        list.push_back({"jump_scare_scream", "harsh high formant shriek, driven", 1.0, false, jumpScareScream});
        for (int i = 1; i <= 4; ++i)
            list.push_back({"footstep_" + std::to_string(i), "heel thump and sole scuff on a hard floor", 0.35, false, footstep});
        list.push_back({"rain", "seamless loop: filtered noise hiss and 900 pitched drops", 4.0, false, rain});
        list.push_back({"thunder", "high crack then low-passed rolling rumble, reverb", 4.0, false, thunder});
        list.push_back({"phone_ring", "bell telephone: hammer on two bells at 20 Hz, two rings", 4.0, false, phoneRing});
        list.push_back({"ui_click", "short metallic tick", 0.06, true, uiClick});
        list.push_back({"bell_toll", "tower bell, three tolls: eight detuned bell partials with long decays, clapper knock, reverb", 9.0, false, bellToll});
        list.push_back({"rifle_shot", "range rifle: filtered noise crack, low thump, short room tail", 0.3, false, gunShot});
        list.push_back({"pistol_shot", "range pistol: filtered noise crack, lighter thump, short room tail", 0.3, false, gunShot});
        list.push_back({"gun_reload", "range guns: release click, magazine slides out and in, seat knock, bolt clicks", 1.0, false, gunReload});
        return list;
    }();
    return recipes;
}

}  // namespace assetgen
