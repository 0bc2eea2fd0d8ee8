/*
 * Decodes Ogg Vorbis data on demand, keeping the decoder open between reads. If the data does not
 * open, the object still exists, but reads give 0 and rewind() fails.
 */
#include "audio/detail/OggStream.h"

#include <cmath>

#include "audio/detail/OggMemory.h"

namespace shadeon::detail {

// libvorbisfile keeps a pointer to `memory`, so the state lives on the heap at a fixed address,
// and `data` keeps the bytes alive.
struct OggStream::State {
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    OggMemory memory;
    OggVorbis_File file{};
    bool open = false;
    int channels = 1;
};

OggStream::OggStream(std::shared_ptr<const std::vector<std::uint8_t>> data) : state_(std::make_unique<State>()) {
    state_->data = std::move(data);
    state_->memory.bytes = state_->data.get();
    if (ov_open_callbacks(&state_->memory, &state_->file, nullptr, 0, oggMemoryCallbacks()) == 0) {
        state_->open = true;
        if (const vorbis_info* info = ov_info(&state_->file, -1)) state_->channels = info->channels;
    }
}

OggStream::~OggStream() {
    if (state_->open) ov_clear(&state_->file);
}

std::size_t OggStream::read(float* out, std::size_t frames) {
    if (!state_->open) return 0;
    std::size_t got = 0;
    while (got < frames) {
        float** pcm = nullptr;
        int section = 0;
        // Often gives fewer frames than asked for, hence the loop.
        const long n = ov_read_float(&state_->file, &pcm, static_cast<int>(frames - got), &section);
        // A gap in the data is skipped, not treated as the end.
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < state_->channels; ++c) {
                const float v = pcm[c][i];
                out[(got + static_cast<std::size_t>(i)) * static_cast<std::size_t>(state_->channels) + static_cast<std::size_t>(c)] =
                    std::isfinite(v) ? v : 0.0f;
            }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void OggStream::seek(double seconds) {
    // Zero or less does nothing, which suits a freshly opened stream already at its start.
    if (state_->open && seconds > 0) ov_time_seek(&state_->file, seconds);
}

bool OggStream::rewind() { return state_->open && ov_raw_seek(&state_->file, 0) == 0; }

}  // namespace shadeon::detail
