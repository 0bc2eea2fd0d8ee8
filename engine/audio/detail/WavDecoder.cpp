/*
 * Decodes a WAV file in memory into float samples. It walks the chunks, checking each declared
 * size against the bytes present, and remembers the format and the first data chunk. Samples are
 * converted only after the walk, so the two chunks may come in either order.
 */
#include <cmath>
#include <cstring>
#include <string>

#include "audio/detail/SoundFiles.h"

namespace shadeon::detail {

namespace {

constexpr int kPcm = 1;
constexpr int kFloat = 3;
// Marks a format whose real tag is stored further on, in the sub-format.
constexpr int kExtensible = 0xFFFE;

// Builds the value byte by byte, lowest first, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 in hex gives 44100.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Format {
    int tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
};

// Returns only formats the sample loop can convert. The limits also keep the frame size above
// zero, which the division in decodeWav() relies on.
Format readFormat(const std::uint8_t* p, std::uint32_t size) {
    if (size < 16) throw SoundFileProblem("fmt chunk too short");
    Format f;
    f.tag = u16(p);
    f.channels = u16(p + 2);
    f.rate = u32(p + 4);
    f.bits = u16(p + 14);
    if (f.tag == kExtensible) {
        // The tag is read from bytes 24 and 25, so 26 bytes are needed.
        if (size < 26) throw SoundFileProblem("extensible fmt chunk too short");
        f.tag = u16(p + 24);  // the first two bytes of the sub-format GUID
    }
    if (f.tag != kPcm && f.tag != kFloat) throw SoundFileProblem("unsupported sample format " + std::to_string(f.tag));
    if ((f.tag == kPcm && f.bits != 8 && f.bits != 16) || (f.tag == kFloat && f.bits != 32))
        throw SoundFileProblem("unsupported sample size of " + std::to_string(f.bits) + " bits");
    if (f.channels < 1 || f.channels > 64) throw SoundFileProblem("bad channel count " + std::to_string(f.channels));
    if (f.rate == 0 || f.rate > 1'000'000) throw SoundFileProblem("bad sample rate " + std::to_string(f.rate));
    return f;
}

}  // namespace

AudioClipPtr decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw SoundFileProblem("not a WAV file (no RIFF/WAVE header)");
    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at < n;) {
        if (n - at < 8) throw SoundFileProblem("truncated chunk header at byte " + std::to_string(at));
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = u32(chunk + 4);
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // The header check above guarantees at least 8 bytes, so the subtraction cannot wrap.
        if (size > n - at - 8)
            throw SoundFileProblem(std::string("truncated ") + (isData ? "data" : "chunk") + ": " + std::to_string(size) +
                                   " bytes declared, " + std::to_string(n - at - 8) + " present");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = readFormat(chunk + 8, size);
            // Further data chunks are skipped.
            haveFormat = true;
        } else if (isData && !data) {
            data = chunk + 8;
            dataSize = size;
        }
        // A size of 5 moves on by 8 + 5 + 1 = 14 bytes. If the last pad byte is absent, `at`
        // passes `n` and the loop simply ends.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw SoundFileProblem("no fmt chunk");
    if (!data) throw SoundFileProblem("no data chunk");

    const std::size_t sampleBytes = static_cast<std::size_t>(format.bits) / 8;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(format.channels);
    if (dataSize % frameBytes != 0)
        throw SoundFileProblem("data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                               std::to_string(frameBytes) + "-byte frames");

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(format.rate);
    clip->channels = format.channels;
    const std::size_t count = dataSize / sampleBytes;
    clip->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = data + i * sampleBytes;
        float v = 0;
        if (format.tag == kFloat) {
            // Copied because the sample may not be aligned for a float. Values beyond -1..1 are
            // kept; only non-finite ones become 0.
            std::memcpy(&v, s, 4);
            if (!std::isfinite(v)) v = 0;
        } else if (format.bits == 8) {
            // Unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
            v = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
        } else {
            // The cast to a signed type restores negative values: 0x8000 becomes -32768 and then
            // -1.
            v = static_cast<float>(static_cast<std::int16_t>(u16(s))) / 32768.0f;
        }
        clip->samples[i] = v;
    }
    // An empty data chunk is accepted and gives a clip of length 0.
    clip->length = static_cast<double>(count / static_cast<std::size_t>(format.channels)) / format.rate;
    return clip;
}

}  // namespace shadeon::detail
