/*
 * Lets libvorbisfile read a byte vector as if it were a file, with `at` as the read position. The
 * vector is not owned and must outlive the decoder using it.
 */
#pragma once
// Ogg Vorbis data in memory, read by libvorbisfile through callbacks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace shadeon::detail {

// The file's bytes, read by libvorbisfile through callbacks.
struct OggMemory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

inline std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& m = *static_cast<OggMemory*>(source);
    if (size == 0) return 0;
    // Cannot wrap below zero, since reads and seeks keep `at` within the size.
    const std::size_t left = m.bytes->size() - m.at;
    // Whole items only: with 10 bytes left and a size of 4, 2 items are read.
    const std::size_t items = std::min(count, left / size);
    std::memcpy(out, m.bytes->data() + m.at, items * size);
    m.at += items * size;
    return items;
}

inline int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<OggMemory*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m.at);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m.bytes->size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid position; a refused seek leaves `at` unchanged.
    if (to < 0 || to > static_cast<ogg_int64_t>(m.bytes->size())) return -1;
    m.at = static_cast<std::size_t>(to);
    return 0;
}

inline long tellMemory(void* source) { return static_cast<long>(static_cast<OggMemory*>(source)->at); }

// No close callback, as there is nothing to close.
inline ov_callbacks oggMemoryCallbacks() { return ov_callbacks{readMemory, seekMemory, nullptr, tellMemory}; }

}  // namespace shadeon::detail
