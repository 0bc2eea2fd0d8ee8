/*
 * Resolves clip names to decoded sound files and remembers the outcome per content root, including
 * the outcome that no file exists. A load checks the name, consults the cache, probes the
 * candidate paths and stores what it found. A null cache entry is answered with a fresh silent
 * clip built from the caller's own declaration, so two callers may declare different lengths for
 * the same missing file.
 */
#include "audio/AudioClipLoader.h"

#include <filesystem>

#include "audio/detail/SoundFiles.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"

namespace shadeon {

namespace fs = std::filesystem;

namespace {

std::string joinPath(const std::string& root, const std::string& rel) {
    if (root.empty()) return rel;
    return root.back() == '/' ? root + rel : root + "/" + rel;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as no file instead of throwing.
    return fs::is_regular_file(path, ec);
}

}  // namespace

AudioClipPtr AudioClipLoader::standIn(const AudioClip& declared) {
    return makeSilentClip(declared.name, declared.length, declared.frequency, declared.channels);
}

AudioClipPtr AudioClipLoader::load(const std::string& contentRoot, const std::string& name) {
    AudioClip declared;
    declared.name = name;
    return load(contentRoot, declared);
}

AudioClipPtr AudioClipLoader::load(const std::string& contentRoot, const AudioClip& declared) {
    // Checked before the name becomes part of a path or a cache key.
    if (!isSafeAssetName(declared.name)) throw AudioFileError("bad clip name \"" + declared.name + "\"");
    // The newline keeps root and name apart: root "a" with name "bc" and root "ab" with name "c"
    // get different keys.
    const std::string key = contentRoot + '\n' + declared.name;
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second ? it->second : standIn(declared);
    }
    // Read outside the lock; two threads asking at once may both read, and the first kept wins.
    AudioClipPtr loaded;
    // The order matters: when both files exist, the WAV is taken and the Ogg is never opened.
    for (const std::string& rel : {wavPath(declared.name), oggPath(declared.name)}) {
        const std::string path = joinPath(contentRoot, rel);
        if (!isFile(path)) continue;
        try {
            loaded = detail::decodeSoundFile(path, declared.name);
        } catch (const detail::SoundFileProblem& e) {
            throw AudioFileError(rel + ": " + e.what());
        }
        break;
    }
    std::lock_guard lock(mutex_);
    // emplace leaves an existing entry alone, so a thread that finishes second returns the first
    // thread's clip, and the file is counted once.
    auto [it, added] = cache_.emplace(key, loaded);
    if (added && loaded) ++filesLoaded_;
    return it->second ? it->second : standIn(declared);
}

AudioClipPtr AudioClipLoader::loadFile(const std::string& path, const std::string& name) {
    try {
        return detail::decodeSoundFile(path, name);
    } catch (const detail::SoundFileProblem& e) {
        throw AudioFileError(path + ": " + e.what());
    }
}

std::size_t AudioClipLoader::filesLoaded() const {
    std::lock_guard lock(mutex_);
    return filesLoaded_;
}

void AudioClipLoader::clear() {
    std::lock_guard lock(mutex_);
    // Clips already handed out stay alive through their shared pointers. The filesLoaded_ count is
    // kept, and names without a file are probed again.
    cache_.clear();
}

}  // namespace shadeon
