#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/AudioClip.h"

namespace shadeon::detail {

// What is wrong with a sound file, without the file's name (the caller adds it).
class SoundFileProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a ".wav" or ".ogg" file by its extension into a clip named `name`.
AudioClipPtr decodeSoundFile(const std::string& path, const std::string& name);

// RIFF/WAVE with PCM 8-bit (unsigned), PCM 16-bit or IEEE float 32-bit samples.
AudioClipPtr decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name);
// Ogg Vorbis, through libvorbisfile.
AudioClipPtr decodeOgg(const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace shadeon::detail
