#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace shadeon {

// A video file that cannot be read: the message names the file and the problem.
class VideoFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a video file holds.
struct VideoInfo {
    int width = 0, height = 0;  // [Unit: px]
    double frameRate = 0;       // [Unit: frames per second]
    int frameCount = 0;
};

// One video file, decoded on demand into RGBA pictures. Frames are decoded in order and the
// last few kept, so playing forwards decodes each frame once; asking for a frame before the
// kept ones starts decoding again from the beginning. Calls are serialised by a lock, so one
// reader on another thread (a renderer) may share the file with the player.
class VideoFile {
public:
    // Opens and checks the whole file (its frames are counted by decoding them once).
    // Throws VideoFileError naming `path` when it is missing, not a video, or holds no frame.
    static std::unique_ptr<VideoFile> open(const std::string& path);
    ~VideoFile();

    const VideoInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // The pixels of frame `index` (rows top to bottom, 4 bytes a pixel, width × height × 4
    // bytes). False for an index outside [0, frameCount) or a frame that no longer decodes.
    bool frameRgba(int index, std::vector<std::uint8_t>& rgba);

    // How many frames were decoded since opening (for tests and benchmarks of the cache).
    std::uint64_t framesDecoded() const;

    // Frames kept after decoding.
    static constexpr int kKeptFrames = 4;

private:
    struct Decoder;
    VideoFile(std::string path, std::unique_ptr<Decoder> decoder, VideoInfo info);

    std::string path_;
    VideoInfo info_;
    mutable std::mutex mutex_;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace shadeon
