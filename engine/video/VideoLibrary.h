#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "video/VideoFile.h"

namespace shadeon {

class World;

// The world's videos by clip name: assets/video/NAME.webm, NAME.mp4 or NAME.mkv under the
// content root, each opened once and shared by every player and by the renderer. Offered as the
// world service VideoLibrary while it lives (players without it keep their declared clip).
class VideoLibrary {
public:
    explicit VideoLibrary(World& world);
    ~VideoLibrary();
    VideoLibrary(const VideoLibrary&) = delete;
    VideoLibrary& operator=(const VideoLibrary&) = delete;

    // The clip a video player's picture comes from: its name up to the last '#' ("ending#12"
    // is frame 12 of "ending"); a name without '#' is returned as it is.
    static std::string clipOfPicture(const std::string& pictureName);

    // Where clip NAME is looked for, relative to the content root, in this order.
    static std::vector<std::string> candidatePaths(const std::string& name);

    // The clip's file, opened on first use; null when there is none or it cannot be read, with
    // the reason in `problem` ("no file assets/video/NAME.webm, .mp4 or .mkv", or the file's
    // error). The answer is kept: a name is looked up once per library.
    std::shared_ptr<VideoFile> find(const std::string& name, std::string* problem = nullptr);
    std::optional<VideoInfo> info(const std::string& name, std::string* problem = nullptr);

    // RGBA pixels of frame `frame` of clip `name` (see VideoFile::frameRgba); false when the
    // clip has no readable file or no such frame. Safe to call from a renderer thread.
    bool frameRgba(const std::string& name, int frame, std::vector<std::uint8_t>& rgba, int& width, int& height);

private:
    struct Entry {
        std::shared_ptr<VideoFile> file;
        std::string problem;
    };
    World& world_;
    std::string contentRoot_;
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

// The pixels of frame `frame` of video clip `clip` in `world` (through its VideoLibrary):
// false when the world has no library, the clip no file, or the file no such frame. A renderer
// showing a Picture with frame >= 0 calls it with (clipOfPicture(picture.name), picture.frame).
bool videoFrameRgba(const World& world, const std::string& clip, int frame, std::vector<std::uint8_t>& rgba, int& width,
                    int& height);

}  // namespace shadeon
