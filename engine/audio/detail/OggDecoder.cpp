#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "audio/detail/SoundFiles.h"

namespace shadeon::detail {

namespace {

// The file's bytes, read by libvorbisfile through callbacks.
struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& m = *static_cast<Memory*>(source);
    if (size == 0) return 0;
    const std::size_t left = m.bytes->size() - m.at;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(out, m.bytes->data() + m.at, items * size);
    m.at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<Memory*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m.at);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m.bytes->size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m.bytes->size())) return -1;
    m.at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

// Closes the decoder however decoding ends.
struct OpenFile {
    OggVorbis_File file;
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

AudioClipPtr decodeOgg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    Memory memory{&bytes};
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OpenFile f;
    if (ov_open_callbacks(&memory, &f.file, nullptr, 0, callbacks) < 0)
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
        const vorbis_info* now = ov_info(&f.file, section);
        if (!now || now->channels != clip->channels || now->rate != info->rate)
            throw SoundFileProblem("Ogg Vorbis streams of different formats in one file");
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < clip->channels; ++c) {
                const float v = pcm[c][i];
                clip->samples.push_back(std::isfinite(v) ? v : 0.0f);
            }
    }
    if (clip->samples.empty()) throw SoundFileProblem("no audio in the Ogg Vorbis stream");
    clip->length = static_cast<double>(clip->samples.size() / static_cast<std::size_t>(clip->channels)) / clip->frequency;
    return clip;
}

}  // namespace shadeon::detail
