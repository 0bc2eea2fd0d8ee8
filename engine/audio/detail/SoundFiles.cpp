/*
 * Loads a sound file whole into memory and hands the bytes to the decoder its extension selects;
 * failures are thrown as SoundFileProblem.
 */
#include "audio/detail/SoundFiles.h"

#include <fstream>
#include <iterator>

namespace shadeon::detail {

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundFileProblem("cannot be read");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), only a real read error does.
    if (in.bad()) throw SoundFileProblem("cannot be read");
    return bytes;
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

AudioClipPtr decodeSoundFile(const std::string& path, const std::string& name) {
    // The match is case-sensitive, so ".WAV" is refused.
    if (endsWith(path, ".wav")) return decodeWav(readBytes(path), name);
    if (endsWith(path, ".ogg")) return decodeOgg(readBytes(path), name);
    throw SoundFileProblem("unknown sound file type (expected .wav or .ogg)");
}

}  // namespace shadeon::detail
