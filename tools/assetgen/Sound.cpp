/*
 * Holds the operations on a mono sample buffer, the filters that shape it, and the encoders that
 * turn it into WAV or Ogg Vorbis bytes. A Sound gets its length at construction, and mixing,
 * scaling and fading then work in place without changing it. Biquad's factories compute
 * coefficients, and run() carries the filter's history from one sample to the next. measure() and
 * the two encoders only read the finished sound.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>

#include <vorbis/vorbisenc.h>

namespace assetgen {

Sound::Sound(double seconds, int sampleRate)
    : rate(sampleRate), samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0f) {}

// Samples that would land before the start or past the end are dropped, so `at` may be negative
// and a long tail is cut. The start is computed with this sound's rate.
void Sound::mixIn(const Sound& other, double at, double gain) {
    const auto start = static_cast<std::ptrdiff_t>(std::llround(at * rate));
    for (std::size_t i = 0; i < other.size(); ++i) {
        const std::ptrdiff_t j = start + static_cast<std::ptrdiff_t>(i);
        if (j >= 0 && j < static_cast<std::ptrdiff_t>(size())) samples[j] += static_cast<float>(other.samples[i] * gain);
    }
}

void Sound::normalise(double peak) {
    float top = 0;
    for (float v : samples) top = std::max(top, std::abs(v));
    // A silent or empty sound has no peak to divide by and is left as it is.
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& v : samples) v *= k;
}

void Sound::fadeEdges(double seconds) {
    // Capping at half the length keeps the two fades from overlapping. At 22050 Hz, 0.003 s gives
    // 66 samples, and the outermost sample at each end becomes 0.
    const std::size_t n = std::min(size() / 2, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= k;
        samples[size() - 1 - i] *= k;
    }
}

// Passes a constant input at gain 1. `freq` should lie below half of `rate`, and q must not be
// zero.
Biquad Biquad::lowPass(double freq, double q, int rate) {
    const double w = 2 * M_PI * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The three b terms sum to zero, so a constant offset is removed.
Biquad Biquad::highPass(double freq, double q, int rate) {
    const double w = 2 * M_PI * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain peaks at 1 at `freq`; a higher q narrows the band and rings longer.
Biquad Biquad::bandPass(double freq, double q, int rate) {
    const double w = 2 * M_PI * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Dividing by a0 here saves a division per sample in run().
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

float Biquad::run(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted before the newer ones overwrite them.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
}

SoundStats measure(const Sound& s) {
    SoundStats st;
    st.seconds = s.seconds();
    double sum = 0;
    for (float v : s.samples) {
        st.peak = std::max(st.peak, static_cast<double>(std::abs(v)));
        sum += static_cast<double>(v) * v;
        if (std::abs(v) >= 0.999f) ++st.clipped;
    }
    st.rms = s.samples.empty() ? 0 : std::sqrt(sum / s.samples.size());
    return st;
}

namespace {

// WAV stores its numbers low byte first.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 255);
    out.push_back((v >> 8) & 255);
}
void put32(std::vector<std::uint8_t>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> wavBytes(const Sound& s) {
    std::vector<std::uint8_t> out;
    const unsigned data = static_cast<unsigned>(s.size() * 2);
    for (char c : std::string("RIFF")) out.push_back(c);
    // The RIFF size leaves out its own first 8 bytes: one second at 22050 Hz has 44100 data bytes,
    // giving 44136.
    put32(out, 36 + data);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, s.rate);
    put32(out, s.rate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(c);
    put32(out, data);
    for (float v : s.samples) {
        // Clamping first keeps loud samples from wrapping round; -1 becomes -32767.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<unsigned>(q) & 0xFFFF);
    }
    return out;
}

std::vector<std::uint8_t> oggBytes(const Sound& s, float quality, int serial) {
    std::vector<std::uint8_t> out;
    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 1, s.rate, quality);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing ends the header pages here, as Vorbis wants audio to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) writePage(page);

    constexpr std::size_t chunk = 1024;
    std::size_t pos = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(chunk, s.size() - pos);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input is over, so it releases its
            // last blocks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(s.samples.begin() + pos, s.samples.begin() + pos + n, buffer[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // If no end-of-stream page came out, whatever is left is flushed and the loop stops.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&os, &page)) writePage(page);
            ended = true;
        }
    }
    // Cleared in reverse order of setup, since the later states refer to the earlier ones.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace assetgen
