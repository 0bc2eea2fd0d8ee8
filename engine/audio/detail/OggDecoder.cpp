/*
 * Decodes a whole Ogg Vorbis file held in memory into a clip of interleaved float samples. The
 * data is opened through the memory callbacks, its header is checked, and blocks are decoded until
 * the end; problems are thrown as SoundFileProblem. Long clips are decoded in full here too, which
 * finds damage early and gives their exact length.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "audio/detail/OggMemory.h"
#include "audio/detail/SoundFiles.h"

namespace shadeon::detail {

namespace {

// Closes the decoder however decoding ends.
struct OpenFile {
    OggVorbis_File file;
    // Set only after a successful open, because ov_clear must not run on a file that was never
    // opened.
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

AudioClipPtr decodeOgg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    OggMemory memory{&bytes};
    OpenFile f;
    if (ov_open_callbacks(&memory, &f.file, nullptr, 0, oggMemoryCallbacks()) < 0)
        throw SoundFileProblem("not an Ogg Vorbis file");
    f.open = true;
    const vorbis_info* info = ov_info(&f.file, -1);
    if (!info || info->channels < 1 || info->channels > 64 || info->rate <= 0 || info->rate > 1'000'000)
        throw SoundFileProblem("bad Ogg Vorbis stream header");

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(info->rate);
    clip->channels = info->channels;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&f.file, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames == OV_HOLE) continue;  // a gap in the data: skip to the next good page
        if (frames < 0) throw SoundFileProblem("damaged Ogg Vorbis data");
        // One file may chain several streams, but a clip has a single rate and channel count, so a
        // change of either is refused.
        const vorbis_info* now = ov_info(&f.file, section);
        if (!now || now->channels != clip->channels || now->rate != info->rate)
            throw SoundFileProblem("Ogg Vorbis streams of different formats in one file");
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < clip->channels; ++c) {
                // The decoder gives one array per channel; the samples are interleaved here.
                const float v = pcm[c][i];
                clip->samples.push_back(std::isfinite(v) ? v : 0.0f);
            }
    }
    if (clip->samples.empty()) throw SoundFileProblem("no audio in the Ogg Vorbis stream");
    // Counts frames, not samples: 88200 stereo samples at 44100 Hz are 44100 frames, or 1 s. Must
    // come before the samples are dropped below.
    clip->length = static_cast<double>(clip->samples.size() / static_cast<std::size_t>(clip->channels)) / clip->frequency;
    // A long clip keeps its encoded data only; a live output decodes it as it plays.
    if (clip->length > AudioClip::kStreamedAbove) {
        clip->samples = {};
        clip->oggData = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    }
    return clip;
}

}  // namespace shadeon::detail
