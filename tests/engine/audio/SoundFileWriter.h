/*
 * Builds complete sound files in memory as byte strings, which a test can then put on disk. The
 * WAV path lays out RIFF chunks from little-endian integers around sample bytes that the caller
 * packs first, as 16-bit or float data. The Ogg path runs the Vorbis encoder over a generated sine
 * and gathers the finished pages. No state is kept between calls.
 */
#pragma once
// Writes small sound files for the loader tests: WAV by hand, Ogg Vorbis through libvorbisenc.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "TempDir.h"

namespace shadeon::test {

// Shifting puts the lowest byte first whatever the host's byte order: 0x00000102 becomes 02 01 00
// 00.
inline void putU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void putU16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// A RIFF/WAVE image: format tag 1 (PCM) or 3 (float), with `data` as the raw sample bytes.
// `declaredData` overrides the data chunk's size field (to fake a truncated file).
inline std::string wavBytes(int tag, int channels, int rate, int bits, const std::string& data,
                            std::int64_t declaredData = -1) {
    std::string fmt;
    putU16(fmt, static_cast<std::uint16_t>(tag));
    putU16(fmt, static_cast<std::uint16_t>(channels));
    putU32(fmt, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 16 / 8 = 176400.
    putU32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    putU16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    putU16(fmt, static_cast<std::uint16_t>(bits));
    std::string body = "WAVE";
    body += "fmt ";
    putU32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // a chunk the reader skips
    // The size counts the 3 payload bytes but not the padding byte that RIFF adds to keep chunks
    // at even offsets. A reader has to skip 4 bytes to land on "data".
    putU32(body, 3);
    body += std::string("abc\0", 4);
    body += "data";
    // Only the size field is overridden; the sample bytes that follow stay as given. Zero counts
    // as an override, a negative value does not.
    putU32(body, static_cast<std::uint32_t>(declaredData >= 0 ? declaredData : static_cast<std::int64_t>(data.size())));
    body += data;
    std::string out = "RIFF";
    // The RIFF size starts counting at "WAVE", so it leaves out its own 8 header bytes.
    putU32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

inline std::string pcm16(const std::vector<std::int16_t>& v) {
    std::string s;
    for (std::int16_t x : v) putU16(s, static_cast<std::uint16_t>(x));
    return s;
}
inline std::string float32(const std::vector<float>& v) {
    std::string s(v.size() * 4, '\0');
    std::memcpy(s.data(), v.data(), s.size());
    return s;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// An Ogg Vorbis image of a mono 440 Hz tone, `frames` samples long.
inline std::string oggTone(int rate, long frames) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 1, rate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    ogg_page og;
    // With `all` set, a partly filled page is forced out too; otherwise only pages that libogg
    // considers full are taken.
    auto flushPages = [&](bool all) {
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), static_cast<std::size_t>(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), static_cast<std::size_t>(og.body_len));
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Vorbis requires the audio to begin on a fresh page, so the three header packets are flushed
    // before any sound is encoded.
    flushPages(true);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(frames));
    for (long i = 0; i < frames; ++i) buffer[0][i] = 0.5f * std::sin(2 * 3.14159265f * 440.0f * static_cast<float>(i) / static_cast<float>(rate));
    vorbis_analysis_wrote(&vd, static_cast<int>(frames));
    // Writing zero samples marks the end of the stream. Without it the encoder would hold back the
    // last samples, waiting for more input.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // No packet is taken here because the bitrate manager hands them out in the loop below.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            flushPages(false);
        }
    }
    flushPages(true);
    // The encoder state refers to `vi`, so `vi` is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// `dir` as a content root: its path, with an empty assets/sounds folder in it.
inline std::filesystem::path soundContentRoot(const TempDir& dir) {
    std::filesystem::create_directories(dir / "assets/sounds");
    return dir.path();
}

}  // namespace shadeon::test
