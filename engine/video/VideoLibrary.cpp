/*
 * Finds video files by clip name and remembers each answer, found or not. info() and frameRgba()
 * go through find(), which holds the library's lock while it opens a file; pixels are then read
 * under the file's own lock, so decoding does not block lookups. The constructor registers the
 * library as a world service, through which videoFrameRgba() reaches it.
 */
#include "video/VideoLibrary.h"

#include <filesystem>

#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon {

namespace fs = std::filesystem;

VideoLibrary::VideoLibrary(World& world) : world_(world) { world.provide<VideoLibrary>(this); }

VideoLibrary::~VideoLibrary() {
    // Clears the slot only while it still holds this library, so one registered later stays
    // available.
    if (world_.tryService<VideoLibrary>() == this) world_.provide<VideoLibrary>(nullptr);
}

std::string VideoLibrary::clipOfPicture(const std::string& pictureName) {
    // Searching from the end lets a clip name contain '#' itself: "a#b#3" gives "a#b".
    const auto hash = pictureName.rfind('#');
    return hash == std::string::npos ? pictureName : pictureName.substr(0, hash);
}

std::vector<std::string> VideoLibrary::candidatePaths(const std::string& name) {
    return {"assets/video/" + name + ".webm", "assets/video/" + name + ".mp4", "assets/video/" + name + ".mkv"};
}

std::shared_ptr<VideoFile> VideoLibrary::find(const std::string& name, std::string* problem) {
    const std::string root = world_.scenes().contentRoot();
    std::lock_guard lock(mutex_);
    // Remembered answers, failures included, hold for one content root only. Callers that already
    // have a file keep it alive through their shared_ptr.
    if (root != contentRoot_) entries_.clear(), contentRoot_ = root;  // another content folder
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry e;
        if (!isSafeAssetName(name)) {
            e.problem = "bad clip name \"" + name + "\"";
        } else {
            e.problem = "no file assets/video/" + name + ".webm, .mp4 or .mkv";
            for (const std::string& rel : candidatePaths(name)) {
                const fs::path path = fs::path(root) / rel;
                std::error_code ec;
                if (!fs::is_regular_file(path, ec)) continue;
                try {
                    e.file = VideoFile::open(path.string());
                    e.problem.clear();
                } catch (const VideoFileError& error) {
                    e.problem = error.what();
                }
                // The first existing file decides, even when it fails to open: with an unreadable
                // .webm, an .mp4 beside it is not tried.
                break;
            }
        }
        it = entries_.emplace(name, std::move(e)).first;
    }
    if (problem) *problem = it->second.problem;
    return it->second.file;
}

std::optional<VideoInfo> VideoLibrary::info(const std::string& name, std::string* problem) {
    if (auto file = find(name, problem)) return file->info();
    return std::nullopt;
}

bool VideoLibrary::frameRgba(const std::string& name, int frame, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    auto file = find(name);
    // On failure width and height keep the caller's values.
    if (!file || !file->frameRgba(frame, rgba)) return false;
    width = file->info().width;
    height = file->info().height;
    return true;
}

bool videoFrameRgba(const World& world, const std::string& clip, int frame, std::vector<std::uint8_t>& rgba, int& width,
                    int& height) {
    VideoLibrary* library = world.tryService<VideoLibrary>();
    return library && library->frameRgba(clip, frame, rgba, width, height);
}

}  // namespace shadeon
