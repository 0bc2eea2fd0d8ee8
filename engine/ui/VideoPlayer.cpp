/*
 * Steps a clip through its frames on the unscaled clock. The declared clip is first matched
 * against the video library, once per clip, and play() then records which world frame only
 * prepares. Each later onFrame() shows the picture for the current time before advancing it, so
 * frame 0 is not skipped. pause() keeps the position, while stop() and setClip() drop it.
 */
#include "ui/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "video/VideoLibrary.h"

namespace shadeon {

namespace {
// Frame boundaries allow this much rounding of the accumulated clock. [Unit: frames]
constexpr double kFrameTolerance = 1e-6;
}  // namespace

void VideoPlayer::resolveClip() {
    if (resolved_) return;
    // Set before the lookup, so a failed one is logged once and not again at each play().
    resolved_ = true;
    VideoLibrary* library = world().tryService<VideoLibrary>();
    if (!library || clip_.name.empty()) return;
    std::string problem;
    if (const auto info = library->info(clip_.name, &problem)) {
        clip_.frameRate = static_cast<float>(info->frameRate);
        clip_.frameCount = info->frameCount;
        clip_.width = info->width;
        clip_.height = info->height;
    } else {
        world().log().error("VideoPlayer on '" + object().path() + "': video \"" + clip_.name + "\": " + problem +
                            "; the declared clip stands in");
    }
}

void VideoPlayer::play() {
    if (playing_) return;
    resolveClip();
    if (!clip_.playable()) {
        world().log().error("VideoPlayer on '" + object().path() + "': clip \"" + clip_.name +
                            "\" has no frames to play");
        return;
    }
    if (time_ >= clip_.duration()) time_ = 0;  // played to the end: start over
    playing_ = true;
    const World& w = world();
    // Called between frames at count 7, this gives 8, and onFrame() delivers first at 9.
    preparedIn_ = w.time().frameCount() + (w.inFrame() ? 0 : 1);
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
    playing_ = false;
    time_ = 0;
    frame_ = -1;
    picture_.reset();
}

void VideoPlayer::setClip(VideoClip clip) {
    stop();
    clip_ = std::move(clip);
    resolved_ = false;
}

void VideoPlayer::onStart() {
    resolveClip();
    if (playOnStart_) play();
}

void VideoPlayer::onFrame() {
    if (!playing_) return;
    const Time& t = world().time();
    if (t.frameCount() <= preparedIn_) return;
    const double duration = clip_.duration();
    // The tolerance lets a clock that summed to 2.9999999 frames show frame 3 and not 2 again.
    const int index = static_cast<int>(std::floor(time_ * clip_.frameRate + kFrameTolerance));
    show(std::clamp(index, 0, clip_.frameCount - 1));
    time_ += static_cast<double>(t.unscaledFrameTime()) * speed_;
    const double tolerance = kFrameTolerance / clip_.frameRate;  // [Unit: s]
    if (time_ + tolerance < duration) return;
    if (looping_) {
        // Keeps the overshoot: with a duration of 1 s, a time of 1.02 wraps to about 0.02. max()
        // catches a result just below zero.
        time_ = std::max(0.0, std::fmod(time_ + tolerance, duration) - tolerance);
    } else {
        time_ = duration;
        playing_ = false;
    }
}

void VideoPlayer::show(int index) {
    if (index == frame_ && picture_) return;
    frame_ = index;
    picture_ = clip_.frame(index);
}

}  // namespace shadeon
