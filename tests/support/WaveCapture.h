#pragma once
// Sends OpenAL Soft's output to a file through its "wave" driver, and reads that file back as
// per-frame levels, for tests of what a live run makes heard.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace shadeon::test {

// The mixed output: interleaved samples in -1..1.
struct WaveRecording {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // [Unit: s] The first moment any channel exceeds `threshold`; -1 when none does.
    double onset(float threshold) const {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (std::fabs(samples[i]) > threshold) return static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
        return -1;
    }
    // Root mean square over all channels between two times [Unit: s].
    double rms(double from, double to) const {
        const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate) * static_cast<std::size_t>(channels);
        const auto b = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to) * rate) * static_cast<std::size_t>(channels));
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
};

// Points OpenAL Soft at its wave driver writing `file`; call before the first device opens (the
// library reads its configuration once per process). Every device opened later rewrites `file`.
inline void captureOpenAlTo(const std::filesystem::path& file) {
    const std::filesystem::path conf = file.string() + ".alsoftrc";
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                        << "[wave]\nfile = " << file.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

// Reads a RIFF/WAVE file of 16-bit PCM or 32-bit float samples (plain or extensible format).
inline WaveRecording readWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WaveRecording w;
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return w;
    unsigned format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            format = u16(body);
            w.channels = static_cast<int>(u16(body + 2));
            w.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE) format = u16(body + 24);  // the sub-format's first two bytes
        } else if (id == "data") {
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;  // a header not finished
            const std::size_t width = bits / 8;
            for (std::size_t i = body; width > 0 && i + width <= body + size; i += width) {
                if (format == 1 && bits == 16) {
                    w.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32768.0f);
                } else if (format == 3 && bits == 32) {
                    float f;
                    std::memcpy(&f, bytes.data() + i, 4);
                    w.samples.push_back(f);
                }
            }
            break;
        }
        at = body + size + (size & 1);
    }
    return w;
}

}  // namespace shadeon::test
