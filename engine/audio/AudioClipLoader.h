#pragma once
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "audio/AudioClip.h"

namespace shadeon {

// A sound file that cannot be read: its message names the file and the problem.
class AudioFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Finds clips by name under a content root and keeps each loaded file, so a clip name is read
// from disk once and shared afterwards. Safe to call from several threads.
class AudioClipLoader {
public:
    // Where clip NAME is looked for, relative to the content root: assets/sounds/NAME.wav, then
    // assets/sounds/NAME.ogg.
    static std::string wavPath(const std::string& name) { return "assets/sounds/" + name + ".wav"; }
    static std::string oggPath(const std::string& name) { return "assets/sounds/" + name + ".ogg"; }

    // The clip named in `declared`, read from its file under `contentRoot` when one exists, else
    // a silent clip with the declared length and format. Throws AudioFileError for a bad or
    // unsafe name ("../x") and for a file that cannot be decoded (nothing is cached then).
    AudioClipPtr load(const std::string& contentRoot, const AudioClip& declared);
    AudioClipPtr load(const std::string& contentRoot, const std::string& name);

    // Reads one WAV (PCM 8/16-bit, float 32-bit) or Ogg Vorbis file, chosen by its extension;
    // the clip takes `name`. Throws AudioFileError naming `path`.
    static AudioClipPtr loadFile(const std::string& path, const std::string& name);
    // The silent clip a declaration stands for.
    static AudioClipPtr standIn(const AudioClip& declared);

    // Files read so far (a name whose file was missing counts not).
    std::size_t filesLoaded() const;
    void clear();

private:
    mutable std::mutex mutex_;
    // By content root and name; null when the name has no file there.
    std::unordered_map<std::string, AudioClipPtr> cache_;
    std::size_t filesLoaded_ = 0;
};

}  // namespace shadeon
